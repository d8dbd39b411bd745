#pragma once
// Character classes every Urdu reader tests alike.

#include "text/ascii_chars.h"

namespace tavro::normaliser::ur {

inline bool is_ascii_capital(char32_t c)
{
    return c >= U'A' && c <= U'Z';
}

} // namespace tavro::normaliser::ur
