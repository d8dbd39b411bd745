#pragma once
// The Vietnamese word lists: each pairs a written form (a symbol, an
// abbreviation or digits) with the words spoken for it, parsed once on
// first use and shared read-only for the life of the process. Row order
// matters: the indexes keep it and the digit tables let the first row of a
// key win.

#include "text/word_table.h"

#include <vector>

namespace tavro::normaliser::vi {

using ViRows = std::vector<TsvRow>;

// Dates.
const ViRows& vi_day_words();   // 40: the day "4" is "bốn"
const ViRows& vi_month_words(); // 21: the month "4" is "tư"
const ViRows& vi_era_words();   // 9
// Units.
const ViRows& vi_si_prefixes(); // 17
const ViRows& vi_base_units();  // 37
const ViRows& vi_extra_units(); // 83: read whole, without a prefix
// Short units after an amount of money.
const ViRows& vi_short_si_prefixes(); // 6
const ViRows& vi_short_units();       // 8
const ViRows& vi_per_unit_words();    // 28
// Money.
const ViRows& vi_magnitude_abbreviations(); // 7
const ViRows& vi_currency_words();          // 140: "usd" twice
const ViRows& vi_minor_currency_words();    // 29
// Addresses.
const ViRows& vi_domain_endings();       // 17
const ViRows& vi_address_symbol_words(); // 13
const ViRows& vi_address_prefix_words(); // 3
// The other readers.
const ViRows& vi_roman_context_words(); // 43 rows of one field
const ViRows& vi_time_suffix_words();   // 32
const ViRows& vi_whitelist_words();     // 30
const ViRows& vi_country_code_words();  // 1

// The verbalisers read instances of their own of these five lists, parsed
// apart from the taggers' and equal to them.
const ViRows& vi_verbalizer_domain_endings();
const ViRows& vi_verbalizer_per_unit_words();
const ViRows& vi_verbalizer_short_si_prefixes();
const ViRows& vi_verbalizer_short_units();
const ViRows& vi_verbalizer_time_suffix_words();

} // namespace tavro::normaliser::vi
