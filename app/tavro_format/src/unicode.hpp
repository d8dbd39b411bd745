#pragma once

#include <string>
#include <string_view>

// The text helpers of the file formats: the platform's conversions, made
// strict where a file is read, and the white space and case of the codecs.
namespace tavro::format::unicode {

// Strict: throws FormatException for malformed UTF-8, since a file that is
// not UTF-8 is reported rather than read with replacement characters.
std::u16string toUtf16(std::string_view text);
// Unpaired surrogates become U+FFFD.
std::string toUtf8(std::u16string_view text);
// Whether text is well-formed UTF-8.
bool isValidUtf8(std::string_view text);

// a < b comparing UTF-16 code units (UTF-8 byte order differs only for
// characters above U+FFFF against U+E000..U+FFFF).
bool lessByUtf16(std::string_view a, std::string_view b);

// Unicode general categories L* and N*.
bool isLetterOrDigit(char32_t c);
// The trimming white space of the document codecs.
bool isWhiteSpace(char16_t c);
// Full Unicode upper-case mapping.
std::u16string toUpper(std::u16string_view text);
// The text without white space at either end; a view into text.
std::u16string_view trim(std::u16string_view text);

// The code point at i (joining a surrogate pair) and its length in units.
char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t* length = nullptr);
// The code point that ends just before i.
char32_t codePointBefore(std::u16string_view text, std::size_t i);

}  // namespace tavro::format::unicode
