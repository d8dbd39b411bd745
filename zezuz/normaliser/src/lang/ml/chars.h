#pragma once
// Character classes and range separators the Malayalam readers share.

#include <array>
#include <string_view>

namespace tavro::normaliser::ml {

// Zero-width non-joiner and joiner, which Malayalam words hold.
inline bool ml_is_joiner(char32_t c) { return c == 0x200C || c == 0x200D; }
inline bool ml_is_malayalam_letter(char32_t c)
{
    return c >= 0x0D00 && c <= 0x0D7F && !(c >= 0x0D66 && c <= 0x0D6F);
}

// The separators of a range of two numbers, in the order they are tried.
inline constexpr std::array<std::string_view, 4> ml_range_separators{" - ", " \u2013 ", "-", "\u2013"};

} // namespace tavro::normaliser::ml
