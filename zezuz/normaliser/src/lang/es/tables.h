#pragma once
// The Spanish word tables, each read once from its embedded .tsv file on
// first use, and what is derived from them.

#include "text/word_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::es {

using WordSlots10 = std::array<std::optional<std::string>, 10>;
using WordSlots100 = std::array<std::optional<std::string>, 100>;
using WordSlots1000 = std::array<std::optional<std::string>, 1000>;

// Number words: the first column is the words, the second the digits.
const WordTable& es_unit_word_table();
const WordTable& es_teen_word_table();
const WordTable& es_twenty_word_table();
const WordTable& es_decade_word_table();
const WordTable& es_hundred_word_table();
const WordTable& es_zero_word_table();

// "un" .. "nueve" by digit; slot 0 empty.
const WordSlots10& es_digit_words();
// Ten to ninety-nine by value ("treinta y un"); slots 0 to 9 empty.
const WordSlots100& es_tens_word_table();
// The hundreds words by the hundreds digit (2 to 9).
const WordSlots10& es_hundreds_by_digit();
// One to 999 by value, as spoken below a thousand; slot 0 empty.
const WordSlots1000& es_block_word_table();

// Abbreviations (written, spoken) and the first characters of their keys.
const WordTable& es_abbreviations();
const std::vector<char32_t>& es_abbreviation_first_chars();

// Ordinal words keyed by the cardinal words they come from (the file's
// second column); the first row of a key wins.
const WordTable& es_ordinal_units();
const WordTable& es_ordinal_teens();
const WordTable& es_ordinal_twenties();
const WordTable& es_ordinal_decades();
const WordTable& es_ordinal_hundreds();

// Ordinal endings (ending → "apocope", "gender_masc" or "gender_fem") and
// the first character of each, then the full stop.
const WordTable& es_ordinal_suffixes();
const std::vector<char32_t>& es_ordinal_suffix_first_chars();

// Roman numerals by place (lower case → digit) and the letter runs that are
// never numerals.
const WordTable& es_roman_thousands();
const WordTable& es_roman_hundreds();
const WordTable& es_roman_tens();
const WordTable& es_roman_units();
const WordTable& es_roman_exclusions();

// Times: minutes said by name, and the hours of each part of the day.
const WordTable& es_minute_names();
const WordTable& es_morning_hours();
const WordTable& es_afternoon_hours();
const WordTable& es_night_hours();

// Clock times: zones (lower-case abbreviation → spoken) and twelve-hour
// markers (written → "am" or "pm").
const WordTable& es_time_zones();
const WordTable& es_time_suffixes();

// Money: currency keys → major unit and → minor unit (singular), and the
// plural of each masculine and feminine currency name.
const WordTable& es_currencies();
const WordTable& es_minor_currencies();
const WordTable& es_currencies_masculine();
const WordTable& es_currencies_feminine();
const std::vector<char32_t>& es_currency_first_chars();

// Measures: unit abbreviations and special units (written → singular),
// the plural of each masculine and feminine unit, equation operators.
const WordTable& es_measure_units();
const WordTable& es_measure_rate_units();
const WordTable& es_units_masculine();
const WordTable& es_units_feminine();
const WordTable& es_math_operators();

// Quantity words after a number ("millones").
const WordTable& es_quantities();

// Phrases before a telephone number or a dotted address of numbers.
const WordTable& es_ip_phrases();
const WordTable& es_call_phrases();

// Addresses: symbols (written → spoken name), domain endings said as
// words, and the written symbol characters.
const WordTable& es_electronic_symbols();
const WordTable& es_domain_endings();
const std::vector<char32_t>& es_electronic_symbol_chars();

// Fractions: fraction characters (→ "n/d"), ordinals said otherwise as
// denominators, scale-word endings of denominators.
const WordTable& es_vulgar_fractions();
const WordTable& es_fraction_denominators();
const WordTable& es_illion_fractions();

// Dates: months (number → name), month abbreviations and weekday
// abbreviations (written → name), eras (written → spoken).
const WordTable& es_months();
const WordTable& es_month_abbreviations();
const WordTable& es_weekdays();
const WordTable& es_eras();

struct EsYearWords {
    std::string words;
    std::int64_t adjustment = 0;
};
// 0 to 9999 as years are said ("dos mil veintiuno", never "veintiún");
// rows 0 to 9 are empty. Built on first use.
const std::vector<std::optional<EsYearWords>>& es_year_words_table();

// The words that may join a year to the day and month before it.
inline constexpr std::array<std::string_view, 5> es_year_connectors = {"de", "del", "el", "del año", "año"};

// The characters a date may start with other than a digit: "s", "a", and
// the first characters of the month names and of the abbreviations.
const std::vector<char32_t>& es_date_start_chars();

} // namespace tavro::normaliser::es
