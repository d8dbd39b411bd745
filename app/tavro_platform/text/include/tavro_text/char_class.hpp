#pragma once

// The character classes the libraries split and trim text by, inline since
// tokenisers ask for every character. Word
// characters need the Unicode character database and so live with the
// platform layer (tavro_platform/text/word_characters.hpp).
namespace tavro::text {

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kByteOrderMark = 0xFEFF;

// The Unicode White_Space property: tabs, line ends, the spaces of every
// width, the line and paragraph separators.
constexpr bool isWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == kLineSeparator || c == kParagraphSeparator || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

// What ECMAScript's trim and \s remove (its WhiteSpace and LineTerminator):
// Unicode's white space without U+0085, with the byte order mark. Text
// that peers trim this way is trimmed the same way here.
constexpr bool isEcmaScriptWhiteSpace(char32_t c) { return (c != 0x85 && isWhiteSpace(c)) || c == kByteOrderMark; }

// Characters that end a line: line feed, vertical tab, form feed, carriage
// return, next line (U+0085) and the line and paragraph separators.
constexpr bool isLineBreak(char32_t c) {
  return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == kLineSeparator || c == kParagraphSeparator;
}

// The value of a hexadecimal digit of either case, as escapes write code
// points; -1 for any other character.
constexpr int hexDigitValue(char32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace tavro::text
