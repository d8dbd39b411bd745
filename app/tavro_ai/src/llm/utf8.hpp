#pragma once

#include <string>
#include <string_view>

namespace tavro::ai::detail {

// The text with every malformed UTF-8 sequence replaced by U+FFFD.
std::string lenientUtf8(std::string_view bytes);

}  // namespace tavro::ai::detail
