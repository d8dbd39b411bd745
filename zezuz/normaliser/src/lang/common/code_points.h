#pragma once
// A UTF-8 text's code points, which readers count and walk by index, and
// the length of one code point's UTF-8 form.

#include "text/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// The text's code points as decode_at reads them (U+FFFD for an invalid
// sequence).
inline std::u32string code_point_string(std::string_view text)
{
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        out.push_back(decode_at(text, i, length));
        i += length;
    }
    return out;
}

// How many code points the text holds: its bytes that are no continuation
// byte.
inline std::size_t code_point_count(std::string_view text)
{
    std::size_t count = 0;
    for (const char c : text)
        count += !is_continuation_byte(c);
    return count;
}

// The number of bytes of a code point's UTF-8 form.
constexpr std::size_t utf8_length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

} // namespace tavro::normaliser
