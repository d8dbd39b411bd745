#pragma once
// The German word tables, each read once from its file in tables/ (compiled
// into the library) on first use and shared read-only afterwards.

#include "text/word_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::de {

// Number words: words → digits.
const WordTable& de_zero_table();
const WordTable& de_one_table();
const WordTable& de_digit_table();
const WordTable& de_teen_table();
const WordTable& de_tens_table();
// Ordinal stems: stem → cardinal word.
const WordTable& de_ordinal_ones_table();
const WordTable& de_ordinal_tens_table();
const WordTable& de_ordinal_scales_table();

const WordTable& de_month_number_table();       // "1".."12", "01".."12" → month
const WordTable& de_month_abbreviation_table(); // "jan" → "januar"
const WordTable& de_month_name_table();         // month → month
const std::vector<std::string>& de_month_names(); // 12 names, January first
const WordTable& de_quantity_table();

// Currency keys with the first row of each, spoken names with no-break spaces.
const WordTable& de_currency_table();
const std::vector<char32_t>& de_currency_first_chars();
const WordTable& de_minor_currency_table();
const WordTable& de_minor_currency_singular_table();

// One entry per unit key, spoken with no-break spaces.
const WordTable& de_unit_table();
const WordTable& de_unit_plural_table();
const WordTable& de_time_zone_table();

const WordTable& de_symbol_table(); // the electronic symbols as a word table
const std::vector<TsvRow>& de_electronic_symbol_pairs();
const WordTable& de_domain_word_table();
const WordTable& de_domain_suffix_table();


const WordTable& de_whitelist_table();
const std::vector<char32_t>& de_whitelist_first_chars();

} // namespace tavro::normaliser::de
