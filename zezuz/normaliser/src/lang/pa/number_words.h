#pragma once
// Punjabi number words on the lakh and crore scale, digit by digit
// readings and signs, each with the cost the readers add to a candidate.

#include "lang/pa/reading.h"

#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::pa {

inline constexpr std::int64_t pa_cost_step = 100000;
inline constexpr std::size_t pa_most_cardinal_digits = 13;

// The words of 10 to 99; none below 10.
std::optional<std::string_view> pa_two_digit_word(unsigned number);
std::string_view pa_digit_word(unsigned value);

// Digit words joined by spaces; none for an empty text or any other
// character.
std::optional<std::string> pa_read_digits(std::string_view text);
bool pa_all_digits(std::string_view text);
// Appends the cardinal words of the first digits to out when given.
PaCost pa_build_cardinal(std::span<const char32_t> digits, std::string* out);
// Plain digits, at most thirteen.
PaCost pa_cardinal_words(std::string_view text, std::string* out);
PaCost pa_digits_cost(std::string_view text);
// Written numbers: comma groups (Indian or Western), leading zeros read
// digit by digit.
PaCost pa_number_words(std::string_view text, std::string* out);
std::optional<std::string> pa_number_text(std::string_view text);

struct PaSign {
    std::string_view rest;
    std::string_view field; // "negative: \"...\" " or empty
};
PaSign pa_split_sign(std::string_view text);

} // namespace tavro::normaliser::pa
