/*
 * Recognises white space in UTF-16 text and trims it from both ends without copying, so the
 * trimmed view must not outlive the text it was cut from.
 */
#pragma once

#include <string>
#include <string_view>

// White space as the author's texts know it: what ECMAScript's \s matches.
namespace tavro::data {

inline bool isWhiteSpace(char16_t c) {
  switch (c) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x00A0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return c >= 0x2000 && c <= 0x200A;
  }
}

inline std::u16string_view trimWhiteSpace(std::u16string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && isWhiteSpace(text[start])) ++start;
  while (end > start && isWhiteSpace(text[end - 1])) --end;
  // For text of white space alone, start has reached end and the result is empty.
  return text.substr(start, end - start);
}

}  // namespace tavro::data
