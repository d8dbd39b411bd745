#pragma once
// The Chinese word tables: number words, month, day, hour and minute
// numbers, eras, am and pm markers, measure units, currencies and the
// whitelist of fixed Latin spellings. Each is read from its embedded text
// the first time it is used and shared read-only afterwards.

#include "text/word_table.h"

#include <span>
#include <vector>

namespace tavro::normaliser::zh {

const WordTable& zh_zero_table();
const WordTable& zh_digit_table();
const WordTable& zh_digit_liang_table();
const WordTable& zh_tens_table();
const WordTable& zh_teens_table();
const WordTable& zh_teens_yi_table();

const WordTable& zh_month_number_table();
const WordTable& zh_day_number_table();
const WordTable& zh_hour_number_table();
const WordTable& zh_time_number_table();
const WordTable& zh_era_table();
const WordTable& zh_am_table();
const WordTable& zh_pm_table();
// The keys of the am markers, then those of the pm markers, as characters.
const std::vector<std::u32string>& zh_am_pm_keys();

// The whitelist rows as written (each pair twice but "Steam").
const std::vector<TsvRow>& zh_whitelist_pairs();
// The distinct whitelist pairs, spaces in the spoken forms kept as U+00A0.
const WordTable& zh_whitelist_table();

const WordTable& zh_measure_unit_table();
// The 67 base units followed by the 20 that begin with "m".
const WordTable& zh_measure_units();
const std::vector<char32_t>& zh_measure_first_chars();

// Codes and symbols; zh_currency_symbols leaves out the eight rows whose
// symbol another row speaks better.
const WordTable& zh_currency_table();
const WordTable& zh_currency_symbols();
const std::vector<char32_t>& zh_currency_symbol_first_chars();
const WordTable& zh_currency_names();
const std::vector<char32_t>& zh_currency_name_first_chars();

} // namespace tavro::normaliser::zh
