#pragma once
// The Slovak word tables, each a .tsv file in tables/, read once on first
// use and looked up by value or by written form.

#include "text/word_table.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::sk {

using Rows = std::vector<TsvRow>;

// Cardinal words of 0..19, the tens and the hundreds; empty for other values.
std::string_view sk_cardinal_word(unsigned value);
// Masculine nominative ordinals of 0..19, the tens, the hundreds and 1000.
std::string_view sk_ordinal_word(unsigned value);
// Genitive ordinal of a day 1..31.
std::string_view sk_day_ordinal(unsigned day);
// Month 1..12 in the genitive.
std::string_view sk_month_genitive(unsigned month);
bool sk_is_month_word(std::string_view word);

// The spoken form of a whole whitelist span, if any.
std::optional<std::string_view> sk_whitelist_spoken(std::string_view text);
const Rows& sk_whitelist_prefix_rows();
const Rows& sk_power_rows();
const Rows& sk_roman_ordinal_rows();
const Rows& sk_roman_name_rows();
const Rows& sk_century_word_rows();
const Rows& sk_roman_letter_group_rows();
const Rows& sk_suffixed_ordinal_rows();
const Rows& sk_per_unit_suffix_rows();
const Rows& sk_era_rows();
const Rows& sk_decade_rows();
const Rows& sk_long_reach_word_rows();
const Rows& sk_number_follower_rows();

// The second column of the row whose first column is text, if any.
std::optional<std::string_view> sk_lookup(const Rows& rows, std::string_view text);
bool sk_has_row(const Rows& rows, std::string_view text);

// A unit of measure or a scale word: written forms and the noun in the
// forms a count asks for.
struct Unit {
    std::vector<std::string> forms;
    std::string singular, plural, genitive_plural, genitive_singular, gender;
};

// A currency row: written forms, major noun forms and gender, minor ones.
struct Currency {
    std::vector<std::string> symbols;
    std::string singular, plural, genitive_plural, genitive_singular, gender;
    std::string minor_singular, minor_plural, minor_genitive_plural, minor_gender;
    std::vector<std::string> minor_symbols;
};
const std::vector<Unit>& sk_units();
// Whether some unit's written form ends with this byte.
bool sk_unit_form_ends_with(unsigned char last);
// Scale words after a number: the word after a decimal is genitive_singular.
const std::vector<Unit>& sk_decimal_scales();
const Rows& sk_fraction_rows();
const Rows& sk_address_mark_rows();
const Rows& sk_decimal_denominator_rows();

const std::vector<Currency>& sk_currencies();
// Scale words after an amount of money.
const std::vector<Unit>& sk_scales();
// Whether a currency written form is made of letters only.
bool sk_is_currency_letter_symbol(std::u32string_view word);

} // namespace tavro::normaliser::sk
