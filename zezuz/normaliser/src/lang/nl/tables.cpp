/*
 * Serves the Dutch tables in two shapes: number words and month names looked up by value, and rows
 * kept as lists for the readers to search. The value lookups share one template that parses a
 * table into a fixed array, and an unknown value comes back as an empty word. Row tables go
 * through embedded_rows, and find_row searches them by their first cell.
 */
#include "lang/nl/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/nl/embedded_tables.h"

#include <array>
#include <charconv>
#include <string>

namespace tavro::normaliser::nl {
namespace {

using TableText = std::string_view (*)();

using WordsByValue = std::array<std::string, 100>;

// A table of value<TAB>word rows as words indexed by value.
template <TableText text>
const WordsByValue& by_value()
{
    // The template takes the table's function as its argument, so each table has a static array of
    // its own. The unary plus turns the lambda into a plain function pointer for BuiltOnce.
    static const BuiltOnce<WordsByValue> words(+[] {
        WordsByValue out;
        for (const TsvRow& row : read_tsv_rows(text())) {
            unsigned value = 0;
            const auto [end, error] = std::from_chars(row[0].data(), row[0].data() + row[0].size(), value);
            // Rows whose first cell is no number, or is 100 or more, are skipped. When a value
            // occurs twice, the later row wins.
            if (error == std::errc() && value < out.size())
                out[value] = row[1];
        }
        return out;
    });
    return words.get();
}

// A value past the array and a value without a row both give an empty view, so a caller that needs
// a word must keep to the table's range. The view points into the static array and stays valid
// after the call.
std::string_view word_at(const WordsByValue& words, unsigned value)
{
    return value < words.size() ? std::string_view(words[value]) : std::string_view();
}

} // namespace

std::string_view nl_unit_word(unsigned value) { return word_at(by_value<tables::unit_words_tsv>(), value); }
std::string_view nl_tens_word(unsigned value) { return word_at(by_value<tables::tens_words_tsv>(), value); }
std::string_view nl_joined_unit_word(unsigned value) { return word_at(by_value<tables::joined_unit_words_tsv>(), value); }
std::string_view nl_small_ordinal_word(unsigned value) { return word_at(by_value<tables::small_ordinal_words_tsv>(), value); }
std::string_view nl_month_name(unsigned month) { return word_at(by_value<tables::month_names_tsv>(), month); }

const Rows& nl_currencies() { return embedded_rows<tables::currencies_tsv>(); }
const Rows& nl_period_words() { return embedded_rows<tables::period_words_tsv>(); }
const Rows& nl_month_abbreviations() { return embedded_rows<tables::month_abbreviations_tsv>(); }
const Rows& nl_decade_words() { return embedded_rows<tables::decade_words_tsv>(); }
const Rows& nl_jaren_words() { return embedded_rows<tables::jaren_words_tsv>(); }
const Rows& nl_era_suffixes() { return embedded_rows<tables::era_suffixes_tsv>(); }
const Rows& nl_fraction_characters() { return embedded_rows<tables::fraction_characters_tsv>(); }
const Rows& nl_denominator_words() { return embedded_rows<tables::denominator_words_tsv>(); }
const Rows& nl_electronic_symbols() { return embedded_rows<tables::electronic_symbols_tsv>(); }
const Rows& nl_domain_endings() { return embedded_rows<tables::domain_endings_tsv>(); }
const Rows& nl_web_prefixes() { return embedded_rows<tables::web_prefixes_tsv>(); }
const Rows& nl_meridiem_suffixes() { return embedded_rows<tables::meridiem_suffixes_tsv>(); }
const Rows& nl_time_zones() { return embedded_rows<tables::time_zones_tsv>(); }
const Rows& nl_roman_numerals() { return embedded_rows<tables::roman_numerals_tsv>(); }
const Rows& nl_regnal_names() { return embedded_rows<tables::regnal_names_tsv>(); }
const Rows& nl_number_lead_words() { return embedded_rows<tables::number_lead_words_tsv>(); }
const Rows& nl_span_follow_words() { return embedded_rows<tables::span_follow_words_tsv>(); }

// The comparison is exact, so "cet" does not find "CET", and the first of several equal rows wins.
// The pointer refers into rows, which must therefore not be a temporary; null means no match.
const TsvRow* find_row(const Rows& rows, std::string_view text)
{
    for (const TsvRow& row : rows)
        if (row[0] == text)
            return &row;
    return nullptr;
}

} // namespace tavro::normaliser::nl
