#pragma once
// The Dutch word tables, each read once from its embedded .tsv file
// (src/lang/nl/tables/) on first use and shared read-only afterwards. Rows
// keep their file order, which is the order the readers search them in.
// The unit symbols are the core's nl_unit_map() and its rows in order,
// nl_unit_rows() (tables/abbreviation_maps.h).

#include "text/word_table.h"

#include <span>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nl {

using Rows = std::vector<TsvRow>;

// Words by value: nl_unit_word(0..9), nl_tens_word(10..19 and the round
// tens 20..90), nl_joined_unit_word(1..9: "eenen", "tweeën", ...),
// nl_small_ordinal_word(1..19), nl_month_name(1..12).
std::string_view nl_unit_word(unsigned value);
std::string_view nl_tens_word(unsigned value);
std::string_view nl_joined_unit_word(unsigned value);
std::string_view nl_small_ordinal_word(unsigned value);
std::string_view nl_month_name(unsigned month);

const Rows& nl_currencies();         // written, major name, minor name (43)
const Rows& nl_period_words();       // after "/" in a price: written, spoken
const Rows& nl_month_abbreviations(); // written (no full stop), month
const Rows& nl_decade_words();       // "1990s", "negentig"
const Rows& nl_jaren_words();        // after "jaren ": "80", "tachtig"
const Rows& nl_era_suffixes();       // "v.Chr.", "voor Christus"
const Rows& nl_fraction_characters(); // "½", "een half"
const Rows& nl_denominator_words();  // "4", "kwart"
const Rows& nl_electronic_symbols(); // "@", "apenstaartje"
const Rows& nl_domain_endings();     // ".nl", "n l"
const Rows& nl_web_prefixes();       // "https://", "h t t p s dubbele punt slash slash"
const Rows& nl_meridiem_suffixes();  // "PM", "'s middags"
const Rows& nl_time_zones();         // "CET", "c e t"
const Rows& nl_roman_numerals();     // "XIX", "19" (I to XXI)
const Rows& nl_regnal_names();       // "Willem"
const Rows& nl_number_lead_words();  // "Hoofdstuk", ..., "jaren"
const Rows& nl_span_follow_words();  // "januari", ..., "UTC"

// The first cell of a row of rows equal to text, or none.
const TsvRow* find_row(const Rows& rows, std::string_view text);

} // namespace tavro::normaliser::nl
