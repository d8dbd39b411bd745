#pragma once
// Malayalam number words in the Indian system: units, a word for every value
// from 10 to 99, hundreds, thousands, then lakh, crore, arab and kharab.
// ASCII and Malayalam digits read alike and may be mixed.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ml {

// The words of a number and what reading it costs: 500,000 for a digit
// string with a leading zero read digit by digit, so that such a reading
// loses against any other reading of the same span.
struct NumberReading {
    std::string words;
    std::uint64_t cost = 0;
};

inline constexpr std::uint64_t leading_zero_cost = 500'000;

// The value of an ASCII or Malayalam digit, or none.
std::optional<int> ml_digit_value(char32_t c);
bool ml_is_digit(char32_t c);
// Whether text is not empty and holds only digits.
bool ml_all_digits(std::string_view text);

std::string_view ml_ones_word(int value);
std::string ml_number_words(std::uint64_t value);
std::string ml_small_number_words(int value);
// Each digit's word, apart by spaces; none for an empty text or a non-digit.
std::optional<std::string> ml_digit_words(std::string_view text);
// One to eighteen digits without a leading zero (or "0" alone).
std::optional<std::string> ml_read_digit_string(std::string_view text);
// An integer as written: Western or Indian comma groups, or a leading zero
// read digit by digit.
std::optional<NumberReading> ml_read_integer(std::string_view text);
// The same with a final "one" in its form before a noun.
std::optional<NumberReading> ml_read_integer_attributive(std::string_view text);
// The digits as ASCII digits; none for a non-digit.
std::optional<std::string> ml_ascii_digits(std::string_view text);
// integer_part: "…" fractional_part: "…" of a decimal written with ".".
std::optional<std::string> ml_decimal_fields(std::string_view text);

} // namespace tavro::normaliser::ml
