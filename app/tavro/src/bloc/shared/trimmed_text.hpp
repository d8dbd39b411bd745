#pragma once

#include "../../data/white_space.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <string>
#include <string_view>

namespace tavro::bloc {

// The UTF-8 text without the white space around it.
inline std::string trimmedText(std::string_view utf8) {
  const std::u16string text = platform::toUtf16(utf8);
  return platform::toUtf8(data::trimWhiteSpace(text));
}

}  // namespace tavro::bloc
