#pragma once

// The character classes the libraries split and trim text by. Word
// characters need the Unicode character database and so live with the
// platform layer (tavro_platform/text/word_characters.hpp).
namespace tavro::text {

constexpr char32_t kLineSeparator = 0x2028;
constexpr char32_t kParagraphSeparator = 0x2029;
constexpr char32_t kByteOrderMark = 0xFEFF;

// The Unicode White_Space property: tabs, line ends, the spaces of every
// width, the line and paragraph separators.
bool isWhiteSpace(char32_t c);

// What ECMAScript's trim and \s remove (its WhiteSpace and LineTerminator):
// Unicode's white space without U+0085, with the byte order mark. Text
// that peers trim this way is trimmed the same way here.
bool isEcmaScriptWhiteSpace(char32_t c);

// Characters that end a line: line feed, vertical tab, form feed, carriage
// return, next line (U+0085) and the line and paragraph separators.
bool isLineBreak(char32_t c);

}  // namespace tavro::text
