#pragma once
// Indonesian number words: the cardinal speller (up to fifteen digits), the
// two parsers that decide which digit strings are numbers, reading digit by
// digit, and the sign marks written before a number.

#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::id {

// Fifteen digits: the largest number the speller is asked to say.
inline constexpr std::uint64_t id_largest_number = 999'999'999'999'999;

// Appends the words of n (n <= id_largest_number); words after the first
// are apart by single spaces, the first is appended as it is.
void id_cardinal_words(std::uint64_t n, std::string& out);
std::string id_cardinal_words(std::uint64_t n);

// The value of "0" or of 1 to 15 digits without a leading zero.
std::optional<std::uint64_t> id_plain_number(std::string_view text);
// Words of id_plain_number's numbers; none for anything else.
std::optional<std::string> id_spell_number(std::string_view text);
// The digits one by one ("nol nol tujuh"); none unless is_ascii_digits.
std::optional<std::string> id_spell_digits(std::string_view text);
// A plain number or one grouped by "." in threes ("12.345.678"), fifteen
// digits at most.
std::optional<std::uint64_t> id_parse_grouped_number(std::string_view text);

struct SignSplit {
    std::string_view rest;
    std::string_view marker; // "true", "sekitar", "kurang lebih", or empty
};
// A leading minus ("-", U+2212), "~" or "±" (each of the last two with one
// space after it) taken off the text.
SignSplit id_split_sign_prefix(std::string_view text);

} // namespace tavro::normaliser::id
