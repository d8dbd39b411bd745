#pragma once
// Georgian number words: cardinals counted in twenties, ordinals, digit by
// digit readings, written numbers with their reading cost, and case endings
// joined onto number words. Pure functions; words go into a caller's text.

#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ka {

// Reading costs: a plain digit string, a grouped one, and a number read
// digit by digit because it starts with 0 (the mark callers test for).
inline constexpr double plain_cost = 0.0;
inline constexpr double grouped_cost = 0.01;
inline constexpr double leading_zero_cost = 0.1;


struct NumberReading {
    std::string words;
    double cost = 0;
};

// 0..999; the caller keeps the bound.
void ka_words_below_thousand(std::uint64_t value, std::string& out);
// 0..999 999 999 999 999; the caller keeps the bound.
void ka_cardinal_words(std::uint64_t value, std::string& out);
std::string ka_cardinal_value_text(std::uint64_t value);
// 1-15 ASCII digits without a leading zero (a lone 0 allowed).
std::optional<std::string> ka_cardinal_text(std::string_view digits);
// One unit word per ASCII digit, joined by spaces.
std::optional<std::string> ka_digit_words(std::string_view digits);
// A plain, grouped (space, ',', '.', no-break space) or leading-zero number.
bool ka_read_number(std::string_view text, std::string& out, double& cost);
std::optional<NumberReading> ka_read_number_text(std::string_view text);
// Number words with a case ending joined on, by the words' last letter.
std::string ka_attach_case_suffix(std::string_view words, std::string_view ending);
// 1..999; compound: a final one reads "მეერთე".
std::string ka_ordinal_words_below_thousand(std::uint32_t value, bool compound);
// 1-6 ASCII digits naming 1..999 999, no leading zero.
std::optional<std::string> ka_ordinal_text(std::string_view digits);
std::optional<std::string> ka_ordinal_value_text(std::uint64_t value);

} // namespace tavro::normaliser::ka
