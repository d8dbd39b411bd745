#pragma once
// Single characters that write a number: the vulgar fractions and the
// subscript digits.

namespace tavro::normaliser {

// ¼, ½, ¾ and U+2150 to U+215E (⅐ to ⅞).
constexpr bool is_vulgar_fraction(char32_t c)
{
    return (c >= U'\u00BC' && c <= U'\u00BE') || (c >= U'\u2150' && c <= U'\u215E');
}

// U+2080 to U+2089 (₀ to ₉).
constexpr bool is_subscript_digit(char32_t c) { return c >= U'\u2080' && c <= U'\u2089'; }

} // namespace tavro::normaliser
