#pragma once

#include <tavro_platform/text/utf16.hpp>

#include <optional>
#include <string>
#include <string_view>

// White space in the Unicode sense, over UTF-16 text.
namespace tavro::scriv {

inline bool isUnicodeSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000 ||
         c == 0xFEFF;
}

inline std::u16string trimRight(std::u16string_view text) {
  std::size_t end = text.size();
  while (end > 0 && isUnicodeSpace(text[end - 1])) --end;
  return std::u16string(text.substr(0, end));
}

inline std::u16string trimmed(std::u16string_view text) {
  std::size_t start = 0;
  while (start < text.size() && isUnicodeSpace(text[start])) ++start;
  return trimRight(text.substr(start));
}

// UTF-8 text trimmed likewise; an absent text is empty.
inline std::string trimmedUtf8(const std::optional<std::string>& text) {
  return text ? platform::toUtf8(trimmed(platform::toUtf16(*text))) : "";
}

// Text from the package shown inside a sentence of ours: each run of white
// space, line breaks among them, becomes one space, so the sentence stays one
// paragraph.
inline std::string oneLineUtf8(std::string_view text) {
  std::u16string line;
  for (char16_t c : trimmed(platform::toUtf16(text))) {
    const bool space = isUnicodeSpace(c) || c < 0x20 || c == 0x7F;
    if (!space) {
      line += c;
    } else if (line.empty() || line.back() != u' ') {
      line += u' ';
    }
  }
  return platform::toUtf8(line);
}

}  // namespace tavro::scriv
