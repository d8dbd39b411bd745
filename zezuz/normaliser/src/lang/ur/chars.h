#pragma once
// Character classes every Urdu reader tests alike.

#include "text/ascii_chars.h"

namespace tavro::normaliser::ur {

inline bool is_ascii_capital(char32_t c)
{
    return c >= U'A' && c <= U'Z';
}

inline bool is_ascii_alnum(char32_t c)
{
    return is_ascii_letter(c) || is_ascii_digit(c);
}

// "₀" to "₉".
inline bool is_subscript_digit(char32_t c)
{
    return c >= U'\u2080' && c <= U'\u2089';
}

} // namespace tavro::normaliser::ur
