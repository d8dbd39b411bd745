/*
 * Tests single code points against fixed ranges and named constants, keeping no state between
 * calls.
 */
#include "tavro_text/char_class.hpp"

namespace tavro::text {

bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == kLineSeparator || c == kParagraphSeparator || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// Differs from isWhiteSpace in two places: U+0085 is left out and the byte-order mark is added.
bool isEcmaScriptWhiteSpace(char32_t c) { return (c != 0x85 && isWhiteSpace(c)) || c == kByteOrderMark; }

bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == kLineSeparator || c == kParagraphSeparator;
}

}  // namespace tavro::text
