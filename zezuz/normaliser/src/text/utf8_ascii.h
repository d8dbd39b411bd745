#pragma once
// Reading and writing UTF-8 where nearly every character is ASCII, as in
// the text a sentence passes through after its readings: an ASCII
// character is read or written in place, any other through text/utf8.h.

#include "text/utf8.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// As append_utf8.
inline void append_mostly_ascii(std::string& out, char32_t cp)
{
    if (cp < 0x80)
        out.push_back(static_cast<char>(cp));
    else
        append_utf8(out, cp);
}

// As decode_at.
inline char32_t decode_mostly_ascii(std::string_view text, std::size_t i, std::size_t& length)
{
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte < 0x80) {
        length = 1;
        return byte;
    }
    return decode_at(text, i, length);
}

} // namespace tavro::normaliser
