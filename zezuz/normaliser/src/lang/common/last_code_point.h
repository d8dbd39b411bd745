#pragma once
// The last code point of a UTF-8 text, which many readers look at (the last
// letter of a unit, the sign a word ends in).

#include "text/utf8.h"

#include <string_view>

namespace tavro::normaliser {

// The code point the text ends with, read from the last byte that is not a
// continuation byte (as decode_at reads it); 0 for the empty text.
inline char32_t last_code_point(std::string_view text)
{
    if (text.empty())
        return 0;
    std::size_t start = text.size() - 1;
    while (start > 0 && is_continuation_byte(text[start]))
        --start;
    std::size_t length = 0;
    return decode_at(text, start, length);
}

} // namespace tavro::normaliser
