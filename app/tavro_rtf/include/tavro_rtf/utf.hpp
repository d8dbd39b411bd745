#pragma once

#include <tavro_text/utf.hpp>

#include <string>
#include <string_view>

// Conversions between the UTF-8 used at the edges and the UTF-16 used for
// decoded text: the text layer's, under the names the reader uses.
namespace tavro::rtf {

// Lone surrogates become U+FFFD, so the result is always valid UTF-8.
inline std::string toUtf8(std::u16string_view text) { return text::utf16ToUtf8(text); }
// Invalid sequences become U+FFFD, one per maximal subpart.
inline std::u16string fromUtf8(std::string_view text) { return text::utf8ToUtf16(text); }
using text::appendUtf8;
using text::isValidUtf8;

}  // namespace tavro::rtf
