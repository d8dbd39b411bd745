#pragma once
// The Portuguese word tables, each read once from its embedded .tsv file
// (src/lang/pt/tables/) on first use and shared read-only afterwards.

#include "text/word_table.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::pt {

// Key look-ups ("written<TAB>spoken").
const WordTable& pt_number_zero();
const WordTable& pt_number_units();
const WordTable& pt_number_teens();
const WordTable& pt_number_tens();
const WordTable& pt_number_hundreds();
const WordTable& pt_decimal_quantities();
const WordTable& pt_fraction_word_swaps();
const WordTable& pt_thousandth();
const WordTable& pt_currency_names();
const WordTable& pt_currency_plurals();
const WordTable& pt_currency_minor_names();
const WordTable& pt_currency_minor_plurals();
const WordTable& pt_units_singular();
const WordTable& pt_units_plural();
const WordTable& pt_phone_context_words();
const WordTable& pt_ip_context_words();
const WordTable& pt_feminine_ordinals();
const WordTable& pt_domain_endings();
const WordTable& pt_mail_providers();
const WordTable& pt_common_address_words();
// The electronic symbols as the table loader reads them: the line of "#"
// is a comment, so "#" has no spoken name.
const WordTable& pt_electronic_symbol_words();
// The ordinal tables keyed by their cardinal words (second column).
const WordTable& pt_ordinal_units();
const WordTable& pt_ordinal_teens();
const WordTable& pt_ordinal_tens();
const WordTable& pt_ordinal_hundreds();

// Ordered rows (the pair loader: every line, no comments).
const std::vector<TsvRow>& pt_number_words_rows();
const std::vector<TsvRow>& pt_number_magnitude_rows();
const std::vector<TsvRow>& pt_ordinal_connector_rows();
const std::vector<TsvRow>& pt_months_rows();
const std::vector<TsvRow>& pt_date_separator_rows();
const std::vector<TsvRow>& pt_day_period_rows();
const std::vector<TsvRow>& pt_symbol_words_rows();
// Forms of address before a name ("Sr." is "senhor").
const std::vector<TsvRow>& pt_abbreviation_rows();
const std::vector<TsvRow>& pt_electronic_symbol_rows();
const std::vector<TsvRow>& pt_decimal_word_rows();
const std::vector<TsvRow>& pt_fraction_word_rows();
const std::vector<TsvRow>& pt_date_word_rows();
const std::vector<TsvRow>& pt_currency_plural_rows();

// The spoken text of key in table, or the empty text.
std::string pt_table_word(const WordTable& table, std::string_view key);
// The entry's spoken text, or none.
std::optional<std::string> pt_table_lookup(const WordTable& table, std::string_view key);
// The second field of the first row with at least two fields whose first
// field is key, or the fallback.
std::string pt_row_value(const std::vector<TsvRow>& rows, std::string_view key, std::string_view fallback);

} // namespace tavro::normaliser::pt
