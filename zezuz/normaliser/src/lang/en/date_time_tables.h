#pragma once
// The English vocabulary of dates and times: month names and abbreviations,
// month numbers, eras, a.m./p.m., time zones, and the first characters of
// the address speller's symbols. Each is built once on first use.

#include "text/word_table.h"

#include <vector>

namespace tavro::normaliser::en {

const WordTable& en_month_name_table();
const WordTable& en_month_abbreviation_table();
// "1".."12", "01".."09", then "10".."12" again.
const WordTable& en_month_number_table();
// Names with weight 0 and abbreviations with weight 1, each as written, with
// a capital and all in capitals.
const WordTable& en_month_table();
const std::vector<TsvRow>& en_era_pairs();
// A written form ending in "." has two entries: the plain spoken form, then
// the spoken form with its ".".
const WordTable& en_era_table();
const std::vector<TsvRow>& en_time_suffix_pairs();
const WordTable& en_time_suffix_table();
const WordTable& en_time_zone_table();
// The address speller's symbols and their spoken names.
const WordTable& en_symbol_word_table();
// The first character of every symbol, ascending.
const std::vector<char32_t>& en_symbol_start_chars();

// The month's number 1-12 for a month name, 0 for none.
unsigned en_month_number(std::string_view month_name);

} // namespace tavro::normaliser::en
