/*
 * Turns the embedded Slovak tables into lookups for the readers. Some functions hand out a table's
 * rows as they are, while others first build an index, a list of records or a set, hold it in a
 * function-local static and build it once. What they return are mostly views or references into
 * that static data, so callers copy nothing and own nothing. Derived tables rest on earlier ones:
 * the unit byte index is built from the units, and the letter symbol set from the currencies.
 * Absence is told by an empty view, an empty optional or false, never by an exception of this
 * code's own.
 */
#include "lang/sk/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/sk/embedded_tables.h"
#include "text/table_cells.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>
#include <set>
#include <unordered_map>

namespace tavro::normaliser::sk {
namespace {

// Words by value from a table of value and word.
struct WordsByValue {
    // The index is the value itself, so values without a row hold an empty string.
    std::vector<std::string> words;
    // A value past the end gives an empty view, the same answer as a gap in the table. The view
    // points into words and lives only as long as this object.
    std::string_view at(unsigned value) const
    {
        return value < words.size() ? std::string_view(words[value]) : std::string_view();
    }
};

// Builds the dense index in whatever order the rows come. The vector grows to the largest value
// seen: a row for 100 after one for 20 takes it from 21 to 101 entries, the new ones empty until
// their own rows fill them. A later row with the same value replaces the earlier word.
WordsByValue words_by_value(const Rows& rows)
{
    WordsByValue out;
    for (const TsvRow& row : rows) {
        if (row.size() < 2)
            continue;
        const unsigned value = cell_number(row[0]);
        if (out.words.size() <= value)
            out.words.resize(value + 1);
        out.words[value] = row[1];
    }
    return out;
}

// False for an empty word, which all_of alone would accept.
bool all_letters(std::u32string_view word)
{
    return !word.empty() && std::all_of(word.begin(), word.end(), [](char32_t c) { return is_alphabetic(c); });
}

} // namespace

std::string_view sk_cardinal_word(unsigned value)
{
    static const BuiltOnce<WordsByValue> words([] { return words_by_value(embedded_rows<tables::cardinal_words_tsv>()); });
    return words.get().at(value);
}

std::string_view sk_ordinal_word(unsigned value)
{
    static const BuiltOnce<WordsByValue> words([] { return words_by_value(embedded_rows<tables::ordinal_words_tsv>()); });
    return words.get().at(value);
}

// Day 0 is turned away before the lookup, whatever the table holds; the upper limit is simply
// where the table's words end.
std::string_view sk_day_ordinal(unsigned day)
{
    static const BuiltOnce<WordsByValue> words([] { return words_by_value(embedded_rows<tables::day_ordinals_tsv>()); });
    return day == 0 ? std::string_view() : words.get().at(day);
}

// The month is found by row position, not by a number in the table: month 1 reads row 0, so the
// rows must stay in calendar order. The genitive is the second column.
std::string_view sk_month_genitive(unsigned month)
{
    const Rows& rows = embedded_rows<tables::months_tsv>();
    return month >= 1 && month <= rows.size() && rows[month - 1].size() >= 2 ? std::string_view(rows[month - 1][1])
                                                                             : std::string_view();
}

// Compares with every column of every row, so any form listed for a month counts, not just the
// genitive. The comparison is exact, case included.
bool sk_is_month_word(std::string_view word)
{
    const Rows& rows = embedded_rows<tables::months_tsv>();
    return std::any_of(rows.begin(), rows.end(), [&](const TsvRow& row) {
        return std::find(row.begin(), row.end(), word) != row.end();
    });
}

std::optional<std::string_view> sk_whitelist_spoken(std::string_view text)
{
    // Keys and values are views into the embedded rows, so the map relies on those rows staying in
    // place. Since emplace keeps an existing key, the first of two rows with the same text wins.
    static const BuiltOnce<std::unordered_map<std::string_view, std::string_view>> spoken([] {
        std::unordered_map<std::string_view, std::string_view> out;
        for (const TsvRow& row : embedded_rows<tables::whitelist_tsv>())
            if (row.size() >= 2)
                out.emplace(row[0], row[1]);
        return out;
    });
    const auto found = spoken.get().find(text);
    if (found == spoken.get().end())
        return std::nullopt;
    return found->second;
}
const Rows& sk_whitelist_prefix_rows() { return embedded_rows<tables::whitelist_prefixes_tsv>(); }
const Rows& sk_power_rows() { return embedded_rows<tables::powers_tsv>(); }
const Rows& sk_roman_ordinal_rows() { return embedded_rows<tables::roman_ordinals_tsv>(); }
const Rows& sk_roman_name_rows() { return embedded_rows<tables::roman_names_tsv>(); }
const Rows& sk_century_word_rows() { return embedded_rows<tables::century_words_tsv>(); }
const Rows& sk_roman_letter_group_rows() { return embedded_rows<tables::roman_letter_groups_tsv>(); }
const Rows& sk_suffixed_ordinal_rows() { return embedded_rows<tables::suffixed_ordinals_tsv>(); }
const Rows& sk_per_unit_suffix_rows() { return embedded_rows<tables::per_unit_suffixes_tsv>(); }
const Rows& sk_era_rows() { return embedded_rows<tables::eras_tsv>(); }
const Rows& sk_decade_rows() { return embedded_rows<tables::decades_tsv>(); }
const Rows& sk_long_reach_word_rows() { return embedded_rows<tables::long_reach_words_tsv>(); }
const Rows& sk_number_follower_rows() { return embedded_rows<tables::number_followers_tsv>(); }

// A linear scan in which the first matching row wins. Rows with fewer than two columns are passed
// over, so a text can satisfy sk_has_row and still have no result here.
std::optional<std::string_view> sk_lookup(const Rows& rows, std::string_view text)
{
    for (const TsvRow& row : rows)
        if (row.size() >= 2 && row[0] == text)
            return std::string_view(row[1]);
    return std::nullopt;
}

bool sk_has_row(const Rows& rows, std::string_view text)
{
    return std::any_of(rows.begin(), rows.end(), [&](const TsvRow& row) { return !row.empty() && row[0] == text; });
}

// Columns are matched to the members of Currency by position, so the table's column order and the
// struct's member order must change together. The first and eleventh cells each become a list of
// written forms.
const std::vector<Currency>& sk_currencies()
{
    static const BuiltOnce<std::vector<Currency>> currencies([] {
        std::vector<Currency> out;
        for (const TsvRow& r : embedded_rows<tables::currencies_tsv>())
            if (r.size() >= 11)
                out.push_back({cell_forms(r[0]), r[1], r[2], r[3], r[4], r[5], r[6], r[7], r[8], r[9],
                               cell_forms(r[10])});
        return out;
    });
    return currencies.get();
}

namespace {

// Rows of written forms, singular, plural, genitive plural, genitive
// singular and gender.
template <std::string_view (*Text)()>
const std::vector<Unit>& units_of()
{
    // Each table passed as Text makes its own instantiation and so has its own static list.
    static const BuiltOnce<std::vector<Unit>> units([] {
        std::vector<Unit> out;
        for (const TsvRow& r : embedded_rows<Text>())
            if (r.size() >= 6)
                out.push_back({cell_forms(r[0]), r[1], r[2], r[3], r[4], r[5]});
        return out;
    });
    return units.get();
}

} // namespace

const std::vector<Unit>& sk_units() { return units_of<tables::units_tsv>(); }
const std::vector<Unit>& sk_scales() { return units_of<tables::scales_tsv>(); }

// A cheap first test: true says only that some form ends in this byte, not that a unit is there.
// It works on UTF-8 bytes, so a form ending in "²" marks 178, the last byte of that character.
bool sk_unit_form_ends_with(unsigned char last)
{
    static const BuiltOnce<std::array<bool, 256>> last_bytes([] {
        std::array<bool, 256> out{};
        for (const Unit& unit : sk_units())
            for (const std::string& form : unit.forms)
                out[static_cast<unsigned char>(form.back())] = true;
        return out;
    });
    return last_bytes.get()[last];
}

const std::vector<Unit>& sk_decimal_scales() { return units_of<tables::decimal_scales_tsv>(); }

const Rows& sk_fraction_rows() { return embedded_rows<tables::fractions_tsv>(); }
const Rows& sk_address_mark_rows() { return embedded_rows<tables::address_marks_tsv>(); }
const Rows& sk_decimal_denominator_rows() { return embedded_rows<tables::decimal_denominators_tsv>(); }

// Only the major symbols are looked at, not minor_symbols. One character that is not a letter
// keeps a whole form out of the set.
bool sk_is_currency_letter_symbol(std::u32string_view word)
{
    static const BuiltOnce<std::set<std::u32string>> symbols([] {
        std::set<std::u32string> out;
        for (const Currency& currency : sk_currencies())
            for (const std::string& form : currency.symbols) {
                // Must outlive the view on the next line; the set then stores its own copy.
                const CodePoints chars = to_code_points(form);
                const std::u32string_view view(chars.data(), chars.size());
                if (all_letters(view))
                    out.emplace(view);
            }
        return out;
    });
    return symbols.get().count(std::u32string(word)) != 0;
}

} // namespace tavro::normaliser::sk
