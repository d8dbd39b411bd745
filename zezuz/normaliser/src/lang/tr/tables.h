#pragma once
// The Turkish word tables, each a .tsv file in tables/, read once on first
// use. Rows keep file order: readings are listed in it.

#include "text/word_table.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tr {

// One written form and its spoken columns.
struct WordRow {
    std::string written;
    std::string spoken;
    std::string minor; // the third column, where the table has one
};
using WordRows = std::vector<WordRow>;
// Rows grouped by one byte of their written form, each group in file order.
using ByteBuckets = std::array<std::vector<WordRow>, 256>;

const WordRows& tr_whitelist_rows();
const WordRows& tr_symbol_rows();
const WordRows& tr_ordinal_word_rows();
const WordRows& tr_scale_word_rows();
const WordRows& tr_fraction_rows();
const WordRows& tr_money_scale_rows();
const WordRows& tr_money_unit_rows();
const WordRows& tr_month_rows(); // capitalised, spoken, abbreviation
const WordRows& tr_era_rows();
const WordRows& tr_decade_rows();
const WordRows& tr_date_word_rows();
const WordRows& tr_time_zone_rows();
const WordRows& tr_telephone_prefix_rows();
const WordRows& tr_extension_marker_rows();
const WordRows& tr_top_level_domain_rows();
const WordRows& tr_scheme_rows();
const WordRows& tr_roman_follower_rows();
const WordRows& tr_roman_leader_rows();
const WordRows& tr_division_rows();
const WordRows& tr_century_word_rows();

// Currencies before an amount (own rows, then the shared ones not yet
// listed) by the first byte of the written form; after an amount by its
// last byte.
const ByteBuckets& tr_symbols_by_first_byte();
const ByteBuckets& tr_codes_by_last_byte();
// The letters that begin each code written after an amount, by first byte.
const std::array<std::vector<std::string_view>, 256>& tr_code_letter_prefixes();
// Units of measure by the last byte of the written form.
const ByteBuckets& tr_units_by_last_byte();
// Top-level domains by their first byte.
const ByteBuckets& tr_domains_by_first_byte();

std::size_t tr_currency_symbol_count();
std::size_t tr_currency_code_count();

// The spoken column of the first row written as text; null if none.
const std::string* tr_lookup(const WordRows& rows, std::string_view text);
bool tr_has_row(const WordRows& rows, std::string_view text);

} // namespace tavro::normaliser::tr
