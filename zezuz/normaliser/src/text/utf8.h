#pragma once
// UTF-8 reading and writing over code-point arrays: the speech engine's one
// UTF-8 module, under the names the normaliser uses.

#include <zezuz_utf8/utf8.h>

#include <cstddef>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

using CodePoints = std::vector<char32_t>;

using zezuz::utf8::decode_lossy;
using zezuz::utf8::is_continuation_byte;
using zezuz::utf8::to_code_points;
using zezuz::utf8::to_utf8;

// The code point starting at byte i (U+FFFD for an invalid sequence) and the
// number of bytes it takes.
inline char32_t decode_at(std::string_view text, std::size_t i, std::size_t& length)
{
    const zezuz::utf8::Read read = zezuz::utf8::read_at(text, i);
    length = read.length;
    return read.code_point;
}

// The code point the text starts with, as decode_at reads it; 0 for the
// empty text.
inline char32_t first_code_point(std::string_view text)
{
    if (text.empty())
        return 0;
    std::size_t length = 0;
    return decode_at(text, 0, length);
}

inline void append_utf8(std::string& out, char32_t cp) { zezuz::utf8::append(out, cp); }

// Whether the code point is one of the set's.
inline bool contains(std::u32string_view set, char32_t cp) { return set.find(cp) != std::u32string_view::npos; }

} // namespace tavro::normaliser
