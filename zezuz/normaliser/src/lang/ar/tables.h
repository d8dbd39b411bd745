#pragma once
// The Arabic word tables, each built once on first use from its embedded
// text (src/lang/ar/tables/).

#include "text/word_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::ar {

// Abbreviations and signs with their spoken words (39 rows).
const WordTable& ar_abbreviation_table();
// The base units of measure and their spoken forms (145 rows); the measure
// first characters (ar_unit_start_chars) are derived from it.
const WordTable& ar_unit_table();
// Masculine definite ordinals of 1 to 999, keyed by the number (999 rows).
const WordTable& ar_ordinal_table();
// The ordinal of n, 1 to 999; none outside.
std::optional<std::string> ar_ordinal_words(unsigned n);

// The spoken month name of 1 to 12; none outside.
std::optional<std::string> ar_month_name(std::uint32_t month);

// Electronic addresses: punctuation by its spoken name (the "#" row is a
// comment to the table rules, so "#" has no spoken form), the five
// protocol prefixes (5 rows) and the domain suffixes (32 rows).
const WordTable& ar_electronic_symbol_table();
const WordTable& ar_protocol_table();
const WordTable& ar_domain_suffix_table();
// The ASCII characters of the symbol table's rows, "#" included.
const std::array<bool, 128>& ar_electronic_symbol_set();

// The fraction words by denominator, 0 to 10: singular (after one, 2 to
// 10), dual (after two, 2 to 10) and plural (after three to ten, 3 to 10);
// empty where there is none.
using NumberedWords = std::vector<std::string>;
const NumberedWords& ar_fraction_words_one();
const NumberedWords& ar_fraction_words_two();
const NumberedWords& ar_fraction_words_many();
// The Arabic names of the Latin letters, "a" to "z" in order (26 rows).
const WordTable& ar_letter_name_table();
// Units after an amount and "/" ("kg", "ساعة") with the phrase they are
// spoken with, in the order they are tried (58 rows).
const WordTable& ar_money_per_unit_table();

// Currency names by sign or code (172 rows), by Arabic abbreviation (20),
// and the minor unit's singular and plural by the same keys (71 each).
const WordTable& ar_currency_table();
const WordTable& ar_currency_abbreviation_table();
const WordTable& ar_minor_singular_table();
const WordTable& ar_minor_plural_table();

// Clock words by number: hours 0 to 23 (feminine ordinals, 1 to 12 only),
// minutes and seconds 0 to 59 (phrases joined with "و", 1 to 59 only);
// empty where there is none.
using ClockWords = NumberedWords;
const ClockWords& ar_hour_words();
const ClockWords& ar_minute_words();
const ClockWords& ar_second_words();
// Time zone codes and their spoken forms, in the order they are tried.
const std::vector<TsvRow>& ar_time_zones();

// A word after which a Roman numeral is read, and how: 0 masculine ordinal,
// 1 feminine ordinal up to 99, 2 cardinal.
struct RomanContextWord {
    std::u32string word;
    int word_class = 0;
};
// The context words by their first character, in table order.
using RomanContextIndex = std::unordered_map<char32_t, std::vector<RomanContextWord>>;
const RomanContextIndex& ar_roman_context_words();

} // namespace tavro::normaliser::ar
