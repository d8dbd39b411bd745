#pragma once
// The Malayalam word tables, each built from its embedded .tsv text on first
// use and shared read-only afterwards, and the lists derived from them.

#include "text/word_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ml {

// The words of 10 to 99, slot n - 10 holding the word of n.
const std::array<std::string_view, 90>& ml_two_digit_words();

const WordTable& ml_unit_words();
const WordTable& ml_scale_word_table();
const WordTable& ml_fraction_table();
const WordTable& ml_ordinal_table();
const WordTable& ml_ordinal_adjective_table();
const WordTable& ml_month_words();
const WordTable& ml_era_words();
const WordTable& ml_month_number_words();
const WordTable& ml_hour_words();
// Minutes and seconds read alike, from one table.
const WordTable& ml_minute_words();
const WordTable& ml_abbreviation_words();
const WordTable& ml_roman_words();
const WordTable& ml_currency_words();
// Key, major name, minor name (empty: none).
const std::vector<TsvRow>& ml_currency_units();

// The last character of every unit, ascending, without repeats.
const std::vector<char32_t>& ml_unit_final_chars();
// Every word that may follow a number after a space, ascending by bytes.
const std::vector<std::string>& ml_number_followers();

// The spoken form of the first entry written exactly as key, or none.
std::optional<std::string_view> ml_table_find(const WordTable& table, std::string_view key);
// The same after turning the key's digits into ASCII digits.
std::optional<std::string_view> ml_table_find_digits(const WordTable& table, std::string_view key);
// Whether some key of the table is a suffix, a prefix or a part of text.
bool ml_table_has_suffix_of(const WordTable& table, std::string_view text);
bool ml_table_has_prefix_of(const WordTable& table, std::string_view text);
bool ml_table_has_key_in(const WordTable& table, std::string_view text);

} // namespace tavro::normaliser::ml
