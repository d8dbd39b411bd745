#pragma once

#include <functional>
#include <string_view>

namespace tavro::editor_kit {

// Where the editor reports what it skipped (conflicting attributions,
// requests for nodes that are gone). Standard error unless replaced.
using LogSink = std::function<void(std::string_view message)>;
// Gives the sink that was in place.
LogSink setLogSink(LogSink sink);
void logWarning(std::string_view message);

}  // namespace tavro::editor_kit
