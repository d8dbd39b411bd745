#pragma once
// The Russian word tables, each a .tsv file in tables/ read once on first
// use. Rows keep file order; users take the first row that fits and skip
// rows with too few fields.

#include "text/word_table.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ru {

using Rows = std::vector<TsvRow>;

const Rows& ru_latin_letter_rows();
const Rows& ru_email_domain_words();
const Rows& ru_symbol_names();
const Rows& ru_top_level_domains();
const Rows& ru_whitelist_rows();
const Rows& ru_month_words();
const Rows& ru_year_words();
const Rows& ru_era_words();
const Rows& ru_roman_words_before();
const Rows& ru_roman_words_after();
const Rows& ru_roman_ruler_names(); // name, ordinal form (0 king, 1 queen)
const Rows& ru_rate_units();
const Rows& ru_approx_prefixes();
const Rows& ru_url_separators();
const Rows& ru_bare_domain_endings();
const Rows& ru_power_base_names();
const Rows& ru_number_words();
const Rows& ru_ordinal_stems();
const Rows& ru_ordinal_endings();
const Rows& ru_written_ordinal_endings();
const Rows& ru_vulgar_fractions();
const Rows& ru_decimal_denominators();
const Rows& ru_quantity_words();
const Rows& ru_scale_letters();
const Rows& ru_units_rows();
const Rows& ru_currencies_rows();
const Rows& ru_minor_units_rows();
const Rows& ru_minor_units_by_major_rows();
const Rows& ru_scale_words_rows();

// A row's spoken form: its second field, or its written form.
std::string_view ru_row_spoken(const TsvRow& row);
// The first row of the table whose written form is exactly text.
const TsvRow* ru_find_row(const Rows& rows, std::string_view text);
// The first Russian name of a Latin letter (capitals compared in lower
// case); none for a character without one.
std::optional<std::string_view> ru_first_letter_name(char32_t c);
// Whether c is a letter with a Russian name (capitals in lower case).
bool ru_is_listed_letter(char32_t c);
// Whether text is exactly one of the approximate-quantity words, and which
// of them begins text followed by a space (none when none does).
bool ru_is_approx_prefix(std::string_view text);
std::optional<std::string_view> ru_approx_prefix_at(std::string_view text);

} // namespace tavro::normaliser::ru
