#pragma once
// Character and text tests several Hebrew readers share.

#include <string_view>

namespace tavro::normaliser::he {

// Also right for a char: a byte of a multi-byte character converts to no
// digit.
inline bool is_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// Whether the text is one or more ASCII digits.
inline bool all_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

} // namespace tavro::normaliser::he
