#pragma once
// The Ukrainian word tables (tables/*.tsv), each read once on first use,
// and the lookups the readers share.

#include "text/word_table.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::uk {

using Rows = std::vector<TsvRow>;

const Rows& uk_number_word_rows();
const Rows& uk_scale_word_rows();
const Rows& uk_ordinal_word_rows();
const Rows& uk_whitelist_rows();
const Rows& uk_title_rows();
const Rows& uk_number_sign_rows();
const Rows& uk_symbol_name_rows();
const Rows& uk_top_level_word_rows();
const Rows& uk_url_prefix_rows();
const Rows& uk_vulgar_fraction_rows();
const Rows& uk_denominator_rows();
const Rows& uk_month_rows();
const Rows& uk_era_rows();
const Rows& uk_time_zone_rows();
const Rows& uk_decimal_place_rows();
const Rows& uk_decimal_quantity_rows();
const Rows& uk_roman_head_word_rows();
const Rows& uk_century_word_rows();
const Rows& uk_roman_lookalike_rows();
const Rows& uk_decade_rows();
const Rows& uk_ordinal_ending_rows();
const Rows& uk_scale_abbreviation_rows();
const Rows& uk_power_base_rows();
const Rows& uk_fixed_code_rows();
const Rows& uk_span_lead_word_rows();
const Rows& uk_number_follower_rows();
const Rows& uk_range_currency_rows();
const Rows& uk_rate_rows();
const Rows& uk_scale_currency_rows();
const Rows& uk_approximate_unit_rows();
const Rows& uk_range_unit_rows();
const Rows& uk_decimal_currency_rows();
const Rows& uk_decimal_scale_rows();

// A currency or a unit: its written signs in order, the forms after a
// number ending in 1, in 2 to 4 and otherwise, and the number's gender.
struct CountedNoun {
    std::vector<std::string> symbols;
    std::string one;
    std::string few;
    std::string many;
    std::int32_t rank = 0;
    bool feminine = false;
};
const std::vector<CountedNoun>& uk_currencies();
const std::vector<CountedNoun>& uk_units();
// The currency or the unit one of whose signs is exactly the text.
const CountedNoun* uk_currency_by_symbol(std::string_view text);
const CountedNoun* uk_unit_by_symbol(std::string_view text);

// The row whose first column is the text, or none.
const TsvRow* uk_find_row(const Rows& rows, std::string_view text);
// The second column of the row whose first column is the text.
std::optional<std::string_view> uk_lookup(const Rows& rows, std::string_view text);
// The spoken name of an ASCII letter, either case.
std::optional<std::string_view> uk_letter_name(char c);

} // namespace tavro::normaliser::uk
