/*
 * Sends warnings to one replaceable sink, standard error by default; setLogSink() returns the
 * previous sink for restoring, and an empty one silences warnings.
 */
#include "tavro_editor_kit/log.hpp"

#include <iostream>

namespace tavro::editor_kit {
namespace {
LogSink& currentSink() {
  static LogSink sink = [](std::string_view message) { std::cerr << "editor: " << message << '\n'; };
  return sink;
}
}  // namespace

LogSink setLogSink(LogSink sink) {
  LogSink previous = std::move(currentSink());
  currentSink() = std::move(sink);
  return previous;
}

void logWarning(std::string_view message) {
  if (currentSink()) currentSink()(message);
}

}  // namespace tavro::editor_kit
