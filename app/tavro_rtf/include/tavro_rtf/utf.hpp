#pragma once

#include <string>
#include <string_view>

// Conversions between the UTF-8 used at the edges and the UTF-16 used for
// decoded text.
namespace tavro::rtf {

// Lone surrogates become U+FFFD, so the result is always valid UTF-8.
std::string toUtf8(std::u16string_view text);
// Invalid sequences become U+FFFD.
std::u16string fromUtf8(std::string_view text);
bool isValidUtf8(std::string_view text);
void appendCodePoint(std::u16string& out, char32_t codePoint);
void appendUtf8(std::string& out, char32_t codePoint);

}  // namespace tavro::rtf
