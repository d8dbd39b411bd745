#pragma once
// Character classes every Urdu reader tests alike.

namespace tavro::normaliser::ur {

// Tab, line feed, carriage return, space and no-break space.
inline bool is_ur_space(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0';
}

inline bool is_ascii_capital(char32_t c)
{
    return c >= U'A' && c <= U'Z';
}

} // namespace tavro::normaliser::ur
