#pragma once
// Tagalog number words: cardinals below 10^15, digit-by-digit readings and
// the linker ("isang", "apat na") that joins a number to what it counts.

#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::tl {

// The value of ASCII digits (at most 19 of them).
std::uint64_t tl_digits_value(std::string_view digits);

// Words of a value below 10^15; the empty string for 0.
std::string tl_say_cardinal(std::uint64_t value);
// 1 to 15 ASCII digits without a leading zero, or "0" ("wala").
std::optional<std::string> tl_say_digit_string(std::string_view digits);
// As above, or a head of 1 to 3 digits and 1 to 4 groups of three after
// "," or ".".
std::optional<std::string> tl_say_grouped_number(std::string_view text);
// Each digit by its word, one space apart.
std::optional<std::string> tl_say_digits(std::string_view digits);
// Appends the linker after a final ASCII letter; false (and nothing
// appended) for an empty word or any other final character.
bool tl_append_linker(std::string& words);

// Characters the readers look for around numbers.
inline constexpr std::string_view tl_no_break_space = "\u00A0";
inline constexpr std::string_view tl_narrow_no_break_space = "\u202F";
inline constexpr std::string_view tl_en_dash = "\u2013";
inline constexpr std::string_view tl_minus_sign = "\u2212";

} // namespace tavro::normaliser::tl
