#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The meanings of Python's string methods for the small voice's text rules:
// letters, digits, case and white space by code point, case mapping,
// stripping, splitting and integer reading, and the normalisation forms.
// Texts are UTF-16; a surrogate pair is one code point and any other
// surrogate a code point of its own. The tables are Unicode 14.0.
namespace tavro::tinyvoca {

bool cpIsAlpha(char32_t cp);
bool cpIsDecimal(char32_t cp);
bool cpIsDigit(char32_t cp);
bool cpIsAlnum(char32_t cp);
bool cpIsSpace(char32_t cp);
bool cpIsUpper(char32_t cp);
bool cpIsLower(char32_t cp);
// The decimal value 0 to 9, or -1.
int decimalValue(char32_t cp);

// Each is false for an empty text.
bool isAlpha(std::u16string_view text);
bool isDigit(std::u16string_view text);
bool isAlnum(std::u16string_view text);
bool isSpace(std::u16string_view text);
bool isUpper(std::u16string_view text);
bool isLower(std::u16string_view text);

std::u16string pyLower(std::u16string_view text);
std::u16string pyUpper(std::u16string_view text);

std::u16string_view pyStrip(std::u16string_view text);
std::u16string_view pyLstrip(std::u16string_view text);
std::u16string_view pyRstrip(std::u16string_view text);
// strip(chars), or rstrip(chars) when left is false.
std::u16string pyStripChars(std::u16string_view text, std::u16string_view chars, bool left = true);
std::vector<std::u16string> pySplit(std::u16string_view text);

// A signed 64-bit integer written in decimal digits of any script, with
// underscores after the first character; throws FormatException
// "invalid literal for int()" on anything else, and on a value that does
// not fit instead of wrapping around.
std::int64_t pyInt(std::u16string_view text);

// The code point starting at (ending just before) offset, or empty.
std::u16string_view charAt(std::u16string_view text, std::size_t offset);
std::u16string_view charBefore(std::u16string_view text, std::size_t offset);

// Every code point that case-insensitive patterns treat as equal to cp,
// cp included, ascending; empty when cp has no partners.
const std::vector<char32_t>& caseClass(char32_t cp);

std::u16string nfd(std::u16string_view text);
std::u16string nfkd(std::u16string_view text);
std::u16string nfkc(std::u16string_view text);
int combiningClass(char32_t cp);

// The code points of a text, a valid surrogate pair joined into one.
std::u32string codePoints(std::u16string_view text);
std::u16string fromCodePoints(std::u32string_view cps);

}  // namespace tavro::tinyvoca
