#pragma once
// Tests of ASCII characters, for readers that walk bytes or code points: a
// char converts too, and no byte of a multi-byte character passes.

#include <string_view>

namespace tavro::normaliser {

// '0' to '9'.
constexpr bool is_ascii_digit(char32_t c) { return c >= U'0' && c <= U'9'; }

// 'A' to 'Z' and 'a' to 'z'.
constexpr bool is_ascii_letter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// An ASCII letter or digit.
constexpr bool is_ascii_alnum(char32_t c) { return is_ascii_letter(c) || is_ascii_digit(c); }

// Whether the text holds nothing but '0' to '9' (an empty text does).
constexpr bool all_ascii_digits(std::string_view text)
{
    for (const char c : text)
        if (!is_ascii_digit(c))
            return false;
    return true;
}

// Whether the text is one or more of '0' to '9' and nothing else.
constexpr bool is_ascii_digits(std::string_view text) { return !text.empty() && all_ascii_digits(text); }

// Whether the text is one or more ASCII letters and nothing else.
constexpr bool is_ascii_word(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!is_ascii_letter(c))
            return false;
    return true;
}

} // namespace tavro::normaliser
