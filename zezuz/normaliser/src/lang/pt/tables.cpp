#include "lang/pt/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/pt/embedded_tables.h"

namespace tavro::normaliser::pt {
namespace {

using TableText = std::string_view (*)();

template <TableText text>
const std::vector<TsvRow>& pair_rows()
{
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return load_tsv_pairs(text()); });
    return rows.get();
}

// Ordinal rows list (ordinal, cardinal): keyed here by the cardinal.
template <TableText text>
const WordTable& reversed_table()
{
    static const BuiltOnce<WordTable> table(+[] {
        std::vector<WordTableEntry> entries;
        for (const TsvRow& row : load_tsv_pairs(text()))
            if (row.size() >= 2)
                entries.push_back({row[1], row[0], 0});
        return word_table_build(std::move(entries));
    });
    return table.get();
}

} // namespace

const WordTable& pt_number_zero() { return embedded_word_table<tables::number_zero_tsv>(); }
const WordTable& pt_number_units() { return embedded_word_table<tables::number_units_tsv>(); }
const WordTable& pt_number_teens() { return embedded_word_table<tables::number_teens_tsv>(); }
const WordTable& pt_number_tens() { return embedded_word_table<tables::number_tens_tsv>(); }
const WordTable& pt_number_hundreds() { return embedded_word_table<tables::number_hundreds_tsv>(); }
const WordTable& pt_decimal_quantities() { return embedded_word_table<tables::decimal_quantities_tsv>(); }
const WordTable& pt_fraction_word_swaps() { return embedded_word_table<tables::fraction_word_swaps_tsv>(); }
const WordTable& pt_thousandth() { return embedded_word_table<tables::thousandth_tsv>(); }
const WordTable& pt_currency_names() { return embedded_word_table<tables::currency_names_tsv>(); }
const WordTable& pt_currency_plurals() { return embedded_word_table<tables::currency_plurals_tsv>(); }
const WordTable& pt_currency_minor_names() { return embedded_word_table<tables::currency_minor_names_tsv>(); }
const WordTable& pt_currency_minor_plurals() { return embedded_word_table<tables::currency_minor_plurals_tsv>(); }
const WordTable& pt_units_singular() { return embedded_word_table<tables::units_singular_tsv>(); }
const WordTable& pt_units_plural() { return embedded_word_table<tables::units_plural_tsv>(); }
const WordTable& pt_phone_context_words() { return embedded_word_table<tables::phone_context_words_tsv>(); }
const WordTable& pt_ip_context_words() { return embedded_word_table<tables::ip_context_words_tsv>(); }
const WordTable& pt_feminine_ordinals() { return embedded_word_table<tables::feminine_ordinals_tsv>(); }
const WordTable& pt_domain_endings() { return embedded_word_table<tables::domain_endings_tsv>(); }
const WordTable& pt_mail_providers() { return embedded_word_table<tables::mail_providers_tsv>(); }
const WordTable& pt_common_address_words() { return embedded_word_table<tables::common_address_words_tsv>(); }
const WordTable& pt_electronic_symbol_words() { return embedded_word_table<tables::electronic_symbols_tsv>(); }
const WordTable& pt_ordinal_units() { return reversed_table<tables::ordinal_units_tsv>(); }
const WordTable& pt_ordinal_teens() { return reversed_table<tables::ordinal_teens_tsv>(); }
const WordTable& pt_ordinal_tens() { return reversed_table<tables::ordinal_tens_tsv>(); }
const WordTable& pt_ordinal_hundreds() { return reversed_table<tables::ordinal_hundreds_tsv>(); }

const std::vector<TsvRow>& pt_number_words_rows() { return pair_rows<tables::number_words_tsv>(); }
const std::vector<TsvRow>& pt_number_magnitude_rows() { return pair_rows<tables::number_magnitudes_tsv>(); }
const std::vector<TsvRow>& pt_ordinal_connector_rows() { return pair_rows<tables::ordinal_connectors_tsv>(); }
const std::vector<TsvRow>& pt_months_rows() { return pair_rows<tables::months_tsv>(); }
const std::vector<TsvRow>& pt_date_separator_rows() { return pair_rows<tables::date_separators_tsv>(); }
const std::vector<TsvRow>& pt_day_period_rows() { return pair_rows<tables::day_periods_tsv>(); }
const std::vector<TsvRow>& pt_symbol_words_rows() { return pair_rows<tables::symbol_words_tsv>(); }
const std::vector<TsvRow>& pt_abbreviation_rows() { return pair_rows<tables::abbreviations_tsv>(); }
const std::vector<TsvRow>& pt_electronic_symbol_rows() { return pair_rows<tables::electronic_symbols_tsv>(); }
const std::vector<TsvRow>& pt_decimal_word_rows() { return pair_rows<tables::decimal_words_tsv>(); }
const std::vector<TsvRow>& pt_fraction_word_rows() { return pair_rows<tables::fraction_words_tsv>(); }
const std::vector<TsvRow>& pt_date_word_rows() { return pair_rows<tables::date_words_tsv>(); }
const std::vector<TsvRow>& pt_currency_plural_rows() { return pair_rows<tables::currency_plurals_tsv>(); }

std::optional<std::string> pt_table_lookup(const WordTable& table, std::string_view key)
{
    WordLookup lookup = word_table_get(table, key);
    if (const WordTableEntry* entry = lookup.next())
        return entry->spoken;
    return std::nullopt;
}

std::string pt_table_word(const WordTable& table, std::string_view key)
{
    return pt_table_lookup(table, key).value_or(std::string());
}

std::string pt_row_value(const std::vector<TsvRow>& rows, std::string_view key, std::string_view fallback)
{
    for (const TsvRow& row : rows)
        if (row.size() >= 2 && row[0] == key)
            return row[1];
    return std::string(fallback);
}

} // namespace tavro::normaliser::pt
