/*
 * Parses the embedded tab-separated texts into look-up tables, each on first use, and hands out
 * references to them. Three shapes are built: typed lists for currencies and units, word lists
 * indexed by number, and maps from written to spoken form. The template argument, a function
 * returning the text, gives each table its own statics, so the accessors at the end only name
 * their text. Row order carries meaning for the currencies and units, while the indexed word lists
 * may come in any order.
 */
#include "lang/nb/tables.h"

#include "built_once.h"
#include "lang/nb/embedded_tables.h"

#include <cstdlib>

namespace tavro::normaliser::nb {
namespace {

// Each table keeps a reference to itself once built: BuiltOnce's once-flag
// asks thread-local storage on every call, and the readers ask for tables at
// every span end. A fault while building still repeats on every use.

using TableText = std::string_view (*)();

// The unary plus turns the lambda into a plain function pointer; it can use text without a capture
// because text is a template argument.
template <TableText text>
const Rows& rows()
{
    static const BuiltOnce<Rows> table(+[] { return read_tsv_rows(text()); });
    // If get() throws, this static stays uninitialised and the next call tries again.
    static const auto& ready = table.get();
    return ready;
}

// Keeps the full rows beside the map, so columns after the second stay within reach.
template <TableText text>
const NbTable& table()
{
    static const BuiltOnce<NbTable> built(+[] {
        NbTable out{read_tsv_rows(text()), {}};
        out.spoken.reserve(out.rows.size());
        // Columns are indexed directly here, not through cell(), so each row of these tables must
        // have at least two.
        for (const TsvRow& row : out.rows)
            out.spoken.emplace(row[0], row[1]);
        return out;
    });
    static const auto& ready = built.get();
    return ready;
}

// A short row reads as if its missing cells were empty. The shared static string lets the result
// be a reference in that case too.
const std::string& cell(const TsvRow& row, std::size_t column)
{
    static const std::string empty;
    return column < row.size() ? row[column] : empty;
}

// "a,b" gives two items, an empty cell none. A comma at the end adds no empty item, but two commas
// in a row do, and spaces are kept as part of the item.
std::vector<std::string> comma_list(const std::string& cell_text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < cell_text.size()) {
        const std::size_t comma = cell_text.find(',', start);
        const std::size_t end = comma == std::string::npos ? cell_text.size() : comma;
        out.push_back(cell_text.substr(start, end - start));
        start = end + 1;
    }
    return out;
}

std::vector<NbCurrency> build_currencies()
{
    std::vector<NbCurrency> out;
    for (const TsvRow& row : rows<tables::currencies_tsv>())
        out.push_back({cell(row, 0), cell(row, 1), comma_list(cell(row, 2)), comma_list(cell(row, 3))});
    return out;
}

const std::vector<NbCurrency>& currencies()
{
    static const BuiltOnce<std::vector<NbCurrency>> table(build_currencies);
    static const auto& ready = table.get();
    return ready;
}

// The split goes by position: the first three currency rows are the main ones and the rest the
// others, so moving a row across that line changes how it is treated. The table must hold at least
// three rows, as the span calls that use this count require it.
constexpr std::size_t main_currency_count = 3;

// Words listed by their value in the first column.
template <TableText text>
const std::vector<std::string>& words_by_value()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        std::vector<std::string> out;
        for (const TsvRow& row : rows<text>()) {
            const auto value = static_cast<std::size_t>(std::strtoul(cell(row, 0).c_str(), nullptr, 10));
            // Grows the list to fit the value, leaving gaps as empty strings: rows for 1 and 3
            // give four slots, with 0 and 2 empty. A repeated value overwrites the earlier word,
            // and a first cell that is not a number lands in slot 0.
            if (out.size() <= value)
                out.resize(value + 1);
            out[value] = cell(row, 1);
        }
        return out;
    });
    static const auto& ready = table.get();
    return ready;
}

// A value past the end gives an empty word, not an error, so a caller that needs a real word must
// check the range itself.
const std::string& word_at(const std::vector<std::string>& words, unsigned value)
{
    static const std::string empty;
    return value < words.size() ? words[value] : empty;
}

} // namespace

std::span<const NbCurrency> nb_main_currencies()
{
    return std::span(currencies()).first(main_currency_count);
}

std::span<const NbCurrency> nb_other_currencies()
{
    return std::span(currencies()).subspan(main_currency_count);
}

// Positions in this list are used as row numbers by the unit search, so it must follow the table
// row by row. Only "n" in the third column makes a unit neuter; a missing cell does not.
const std::vector<NbMeasureUnit>& nb_measure_units()
{
    static const BuiltOnce<std::vector<NbMeasureUnit>> table(+[] {
        std::vector<NbMeasureUnit> out;
        for (const TsvRow& row : rows<tables::measure_units_tsv>())
            out.push_back({cell(row, 0), cell(row, 1), cell(row, 2) == "n"});
        return out;
    });
    static const auto& ready = table.get();
    return ready;
}

// Also addressed by row number, so no row may be skipped or sorted while building.
const std::vector<NbCountedUnit>& nb_counted_units()
{
    static const BuiltOnce<std::vector<NbCountedUnit>> table(+[] {
        std::vector<NbCountedUnit> out;
        for (const TsvRow& row : rows<tables::counted_units_tsv>())
            out.push_back({cell(row, 0), cell(row, 1), cell(row, 2)});
        return out;
    });
    static const auto& ready = table.get();
    return ready;
}

const std::string& nb_unit_word(unsigned value) { return word_at(words_by_value<tables::unit_words_tsv>(), value); }
// Takes the tens digit, not the number: 40 is asked for as 4.
const std::string& nb_tens_word(unsigned tens_digit) { return word_at(words_by_value<tables::tens_words_tsv>(), tens_digit); }
const std::string& nb_ordinal_word(unsigned value) { return word_at(words_by_value<tables::ordinal_words_tsv>(), value); }
const std::string& nb_month_word(unsigned month) { return word_at(words_by_value<tables::month_names_tsv>(), month); }

const NbTable& nb_vulgar_fractions() { return table<tables::vulgar_fractions_tsv>(); }
const NbTable& nb_slash_fractions() { return table<tables::slash_fractions_tsv>(); }
const NbTable& nb_fraction_denominators() { return table<tables::fraction_denominators_tsv>(); }
const NbTable& nb_month_abbreviations() { return table<tables::month_abbreviations_tsv>(); }
const NbTable& nb_decades() { return table<tables::decades_tsv>(); }
const NbTable& nb_eras() { return table<tables::eras_tsv>(); }
const NbTable& nb_time_suffixes() { return table<tables::time_suffixes_tsv>(); }
const NbTable& nb_time_zones() { return table<tables::time_zones_tsv>(); }
const NbTable& nb_per_units() { return table<tables::per_units_tsv>(); }
const NbTable& nb_url_symbols() { return table<tables::url_symbols_tsv>(); }
const NbTable& nb_domain_endings() { return table<tables::domain_endings_tsv>(); }
const NbTable& nb_ruler_names() { return table<tables::ruler_names_tsv>(); }
const NbTable& nb_book_keywords() { return table<tables::book_keywords_tsv>(); }
const NbTable& nb_span_lead_words() { return table<tables::span_lead_words_tsv>(); }

// Compares with the first column and answers from the second.
std::optional<std::string_view> nb_look_up(const NbTable& table, std::string_view written)
{
    return look_up(table.spoken, written);
}

} // namespace tavro::normaliser::nb
