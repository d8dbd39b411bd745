#pragma once
// Italian number words: cardinals of up to 24 digits spelt from the word
// tables, the reading weight of a digit string (every elided tens word and
// every "un" before a scale word lowers it), and the small word endings the
// verbalisers need.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::it {

inline constexpr std::size_t it_longest_number = 24;

// Appends the words of 1-24 ASCII digits; nothing for an empty or too long
// string or one with a leading zero on several digits.
void it_spell_cardinal(std::string_view digits, std::string& out);
// The reading weight of a digit string, or none when it cannot be read.
std::optional<std::int64_t> it_cardinal_weight(std::string_view digits);
// The words of a two-digit group whose tens digit is 1-9.
bool it_tens_units(char tens, char units, std::string& out, std::int64_t& weight);
// The words of a three-digit group whose hundreds digit is 1-9.
bool it_spell_hundreds(std::string_view group, std::string& out, std::int64_t& weight);
// One or two digits of an amount of cents or a clock value.
bool it_spell_two_digits(std::string_view digits, std::string& out);
// " " (unless out is empty) and the word of one digit.
void it_append_digit_word(char digit, std::string& out);
const std::string& it_zero_word();

// A final "un" (or "ún") of s from offset from becomes "uno".
void it_fix_final_uno(std::string& s, std::size_t from = 0);
std::string it_string_with_uno(std::string_view text);
// A final "uno", "un" or "ún" becomes "una".
std::string it_feminine_una(std::string_view text);

} // namespace tavro::normaliser::it
