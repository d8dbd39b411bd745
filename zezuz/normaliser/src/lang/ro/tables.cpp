/*
 * Turns rows of text cells into the shapes that readers look things up in: ordered lists, sets,
 * maps and records. Templates at the top serve tables of a common shape, while tables with columns
 * of their own are converted inside their accessor. What is built sits in function-local statics,
 * so the first call builds it and later calls return the same object. Some accessors start from
 * another's result, as the character sets do from the character lists and the suffix indexes from
 * the unit and currency records. Small tables are scanned or indexed by row without a second
 * structure.
 */
#include "lang/ro/tables.h"

#include "built_once.h"
#include "lang/common/embedded_map.h"
#include "lang/common/embedded_table.h"
#include "lang/ro/embedded_tables.h"
#include "text/table_cells.h"
#include "text/utf8.h"

#include <algorithm>
#include <charconv>

namespace tavro::normaliser::ro {
namespace {

// A cell that stands for no value.
constexpr std::string_view none_cell = "-";

// The table function is the template argument, so each table gets its own instance and its own
// static list. Rows stay in table order and repeated keys are kept, which a map would not do.
template <std::string_view (*Text)()>
const Pairs& pairs_of()
{
    static const BuiltOnce<Pairs> pairs([] {
        Pairs out;
        for (const TsvRow& row : embedded_rows<Text>())
            out.emplace_back(row[0], row[1]);
        return out;
    });
    return pairs.get();
}

// Words are stored as code points rather than UTF-8, so a caller holding char32_t text can look
// them up without encoding it. A repeated row has no effect.
template <std::string_view (*Text)()>
const std::unordered_set<std::u32string>& word_set_of()
{
    static const BuiltOnce<std::unordered_set<std::u32string>> set([] {
        std::unordered_set<std::u32string> out;
        for (const TsvRow& row : embedded_rows<Text>()) {
            const CodePoints word = to_code_points(row[0]);
            out.emplace(word.begin(), word.end());
        }
        return out;
    });
    return set.get();
}

// Flattens the first column: a cell of several characters adds each of them, in order and with
// repeats kept.
template <std::string_view (*Text)()>
const std::vector<char32_t>& chars_of()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::vector<char32_t> out;
        for (const TsvRow& row : embedded_rows<Text>())
            for (char32_t c : to_code_points(row[0]))
                out.push_back(c);
        return out;
    });
    return chars.get();
}

// Files each written form under its last character, so a matcher that knows where a span ends
// looks only at forms that can end there. An entry holds the row number and a view of the form,
// not a copy, so the rows must outlive the index and stay unchanged. Forms must not be empty,
// since the last character is taken without a test.
template <class Row>
SuffixIndex suffix_index(const std::vector<Row>& rows)
{
    SuffixIndex index;
    for (unsigned row = 0; row < rows.size(); ++row)
        for (const std::string& form : rows[row].forms) {
            const CodePoints chars = to_code_points(form);
            index[chars.back()].push_back({row, form});
        }
    return index;
}

// Code points below 8192 become one bit each in 64-bit words: "%" is 37, so it sets bit 37 of word
// 0, and "ț" is 539, so it sets bit 27 of word 8. Higher ones, such as "€" (8364), go into the
// list, which ends up in code point order whatever the order of the table.
CharSet char_set_of(const std::vector<char32_t>& chars)
{
    CharSet set;
    for (const char32_t c : chars) {
        if (c < 8192)
            set.bitmap[c / 64] |= std::uint64_t{1} << (c % 64);
        else
            set.list.push_back(c);
    }
    std::sort(set.list.begin(), set.list.end());
    return set;
}

} // namespace

const CharSet& ro_punctuation_set()
{
    static const BuiltOnce<CharSet> set([] { return char_set_of(ro_punctuation_chars()); });
    return set.get();
}

const CharSet& ro_unit_sign_set()
{
    static const BuiltOnce<CharSet> set([] { return char_set_of(ro_unit_signs()); });
    return set.get();
}

const CharSet& ro_vulgar_fraction_set()
{
    static const BuiltOnce<CharSet> set([] { return char_set_of(ro_vulgar_fractions()); });
    return set.get();
}

const std::vector<RoMeasureUnit>& ro_measure_units()
{
    static const BuiltOnce<std::vector<RoMeasureUnit>> units([] {
        std::vector<RoMeasureUnit> out;
        // The record starts with the forms, but the table keeps them in its fourth column, after
        // singular, plural and gender. The initialiser goes by position, so a change to the
        // struct's field order must be matched here.
        for (const TsvRow& row : embedded_rows<tables::measure_units_tsv>())
            out.push_back({cell_forms(row[3]), row[0], row[1], static_cast<std::uint8_t>(cell_number(row[2]))});
        return out;
    });
    return units.get();
}

const SuffixIndex& ro_measure_unit_index()
{
    // The index holds views into the records of the accessor above, which is sound because those
    // are static and not changed after they are built.
    static const BuiltOnce<SuffixIndex> index([] { return suffix_index(ro_measure_units()); });
    return index.get();
}

const std::vector<RoCurrency>& ro_currency_table()
{
    static const BuiltOnce<std::vector<RoCurrency>> currencies([] {
        std::vector<RoCurrency> out;
        for (const TsvRow& row : embedded_rows<tables::currencies_tsv>())
            out.push_back({cell_forms(row[0]), row[1], row[2], row[3] == "1",
                           static_cast<std::uint8_t>(cell_number(row[4])), row[5] == "1"});
        return out;
    });
    return currencies.get();
}

const SuffixIndex& ro_currency_suffix_index()
{
    static const BuiltOnce<SuffixIndex> index([] { return suffix_index(ro_currency_table()); });
    return index.get();
}

// The vector has a slot for each value from 0 to 99, and those the table does not list stay empty.
// So 21 gives an empty view, as 100 does, and the caller has to compose the number. A row numbered
// 100 or more would throw while the list is built.
std::string_view ro_cardinal_word(unsigned value)
{
    static const BuiltOnce<std::vector<std::string>> words([] {
        std::vector<std::string> out(100);
        for (const TsvRow& row : embedded_rows<tables::cardinal_words_tsv>())
            out.at(cell_number(row[0])) = row[1];
        return out;
    });
    return value < 100 ? std::string_view(words.get()[value]) : std::string_view();
}

// Compares the number in the first cell, so rows may stand in any order and have gaps. An unlisted
// value gives two empty views.
std::pair<std::string_view, std::string_view> ro_ordinal_table_word(unsigned value)
{
    for (const TsvRow& row : embedded_rows<tables::ordinal_words_tsv>())
        if (cell_number(row[0]) == value)
            return {row[1], row[2]};
    return {};
}

std::string_view ro_ordinal_unit(unsigned digit, bool feminine)
{
    const Rows& rows = embedded_rows<tables::ordinal_units_tsv>();
    // The row is found by position, not by its number cell: digit 1 is the first row, so the table
    // must run upwards from 1 without gaps.
    if (digit < 1 || digit > rows.size())
        return {};
    return rows[digit - 1][feminine ? 2 : 1];
}

std::string_view ro_ordinal_ten(unsigned value, bool feminine)
{
    const Rows& rows = embedded_rows<tables::ordinal_tens_tsv>();
    // Also by position, with 20 in the first row: 40 gives 40 / 10 - 2 = 2, the third row. A value
    // such as 45 is no whole ten and gives an empty view.
    if (value < 20 || value % 10 != 0 || value / 10 - 2 >= rows.size())
        return {};
    return rows[value / 10 - 2][feminine ? 2 : 1];
}

const std::vector<char32_t>& ro_punctuation_chars()
{
    return chars_of<tables::punctuation_tsv>();
}

const std::unordered_set<std::u32string>& ro_context_words()
{
    return word_set_of<tables::context_words_tsv>();
}

const std::unordered_set<std::u32string>& ro_tagger_abbreviations()
{
    return word_set_of<tables::tagger_abbreviations_tsv>();
}

const std::unordered_map<std::string, std::string>& ro_abbreviation_table()
{
    return embedded_map<tables::abbreviations_tsv>();
}

const std::vector<char32_t>& ro_unit_signs()
{
    return chars_of<tables::unit_signs_tsv>();
}

unsigned ro_month_of(std::string_view form)
{
    for (const TsvRow& row : embedded_rows<tables::months_tsv>())
        if (row[1] == form || (row[2] != none_cell && row[2] == form))
            return cell_number(row[0]);
    return 0;
}

std::string_view ro_month_name(unsigned month)
{
    const Rows& rows = embedded_rows<tables::months_tsv>();
    // Takes the month by row position, whereas the lookup above reads the number cell, so the rows
    // must stand in calendar order for the two to agree.
    return month >= 1 && month <= rows.size() ? std::string_view(rows[month - 1][1]) : std::string_view();
}

const Pairs& ro_era_suffixes()
{
    return pairs_of<tables::eras_tsv>();
}

const std::unordered_map<std::string, std::string>& ro_decades()
{
    return embedded_map<tables::decades_tsv>();
}

bool ro_is_decade_year(std::string_view year)
{
    // Only the presence of the key counts; the mapped text is not used.
    return embedded_map<tables::decade_years_tsv>().count(std::string(year)) != 0;
}

const Pairs& ro_title_prefixes()
{
    return pairs_of<tables::title_prefixes_tsv>();
}

const std::vector<std::string>& ro_ruler_names()
{
    static const BuiltOnce<std::vector<std::string>> names([] {
        std::vector<std::string> out;
        for (const TsvRow& row : embedded_rows<tables::ruler_names_tsv>())
            out.push_back(row[0]);
        return out;
    });
    return names.get();
}

bool ro_is_domain_word(std::string_view word)
{
    return embedded_map<tables::domain_words_tsv>().count(std::string(word)) != 0;
}

const Pairs& ro_url_prefixes()
{
    return pairs_of<tables::url_prefixes_tsv>();
}

const std::unordered_map<std::string, std::string>& ro_named_fractions()
{
    static const BuiltOnce<std::unordered_map<std::string, std::string>> map([] {
        std::unordered_map<std::string, std::string> out;
        for (const TsvRow& row : embedded_rows<tables::fractions_tsv>()) {
            // One row can give two keys with the same words: the written form, unless it is "-",
            // and the character in the second column. When a key comes up twice the earlier row
            // wins, because try_emplace does not overwrite.
            if (row[0] != none_cell)
                out.try_emplace(row[0], row[2]);
            out.try_emplace(row[1], row[2]);
        }
        return out;
    });
    return map.get();
}

const std::vector<char32_t>& ro_vulgar_fractions()
{
    static const BuiltOnce<std::vector<char32_t>> chars([] {
        std::vector<char32_t> out;
        // Reads the second column of the table that also feeds the named fractions, so a new row
        // there extends both.
        for (const TsvRow& row : embedded_rows<tables::fractions_tsv>())
            for (char32_t c : to_code_points(row[1]))
                out.push_back(c);
        return out;
    });
    return chars.get();
}

// The pointer leads into the static map and stays valid after the call; null means the denominator
// is not listed. Its views point at the cells of the table's rows, not at copies.
const Denominator* ro_denominator(std::string_view written)
{
    static const BuiltOnce<std::unordered_map<std::string, Denominator>> map([] {
        std::unordered_map<std::string, Denominator> out;
        for (const TsvRow& row : embedded_rows<tables::denominators_tsv>())
            out.try_emplace(row[0], Denominator{row[1], row[2]});
        return out;
    });
    const auto found = map.get().find(std::string(written));
    return found == map.get().end() ? nullptr : &found->second;
}

// Null means that the minutes have no phrase of their own, while an empty string, written "-" in
// the table, means that nothing is said for them. Other phrases get a leading space here, so that
// a caller can append them straight to the hour.
const std::string* ro_minute_phrase(std::string_view minutes)
{
    static const BuiltOnce<std::unordered_map<std::string, std::string>> map([] {
        std::unordered_map<std::string, std::string> out;
        for (const TsvRow& row : embedded_rows<tables::minute_phrases_tsv>())
            out.try_emplace(row[0], row[1] == none_cell ? std::string() : " " + row[1]);
        return out;
    });
    const auto found = map.get().find(std::string(minutes));
    return found == map.get().end() ? nullptr : &found->second;
}

const Pairs& ro_time_zones()
{
    return pairs_of<tables::time_zones_tsv>();
}

} // namespace tavro::normaliser::ro
