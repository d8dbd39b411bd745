/*
 * Parses embedded tab-separated text into the lookup tables that the Czech readers use. Each
 * public accessor reads its text through rows_of, fills a container held by a function-local
 * BuiltOnce and returns a const reference to it, so callers share one table and must not expect to
 * change it. Tables of a common shape go through four templates keyed by the text function, while
 * those with columns of their own are built inside their accessor. Vectors of rows keep the order
 * of the text, and maps keep the first row of a repeated key.
 */
#include "lang/cs/tables.h"

#include "built_once.h"
#include "lang/cs/embedded_tables.h"
#include "text/word_table.h"

#include <charconv>

// Each accessor keeps a plain reference to its table after the first call:
// the readers look tables up for every character they scan, and a static
// reference costs less than the one-time initialisation's check.

namespace tavro::normaliser::cs {
namespace {

using TableText = std::string_view (*)();

// Returns a vector of its own by value, so the builders below can move fields out of the rows
// instead of copying them.
std::vector<TsvRow> rows_of(std::string_view text)
{
    return read_tsv_rows(text);
}

// Splits the written forms of one table field at each bar. "m|km" gives "m" and "km"; an empty
// field still gives one empty form, and an empty piece between two bars is kept.
std::vector<std::string> split_forms(std::string_view forms)
{
    std::vector<std::string> out;
    for (std::size_t start = 0;;) {
        const std::size_t bar = forms.find('|', start);
        // With no bar left, bar - start is a very large count that substr cuts off at the end of
        // the text, so the last form needs no branch of its own.
        out.emplace_back(forms.substr(start, bar - start));
        if (bar == std::string_view::npos)
            return out;
        start = bar + 1;
    }
}

// Reads the leading decimal digits and ignores what follows them. from_chars leaves value alone
// when it fails, so text without a leading digit, or a number too large for unsigned, gives 0.
unsigned number_of(std::string_view text)
{
    unsigned value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The words of a "value<TAB>word" table, indexed by value.
template <TableText text, std::size_t size>
const std::vector<std::string>& indexed()
{
    // The text function is a template argument, so each table has its own instantiation and its
    // own static. It also lets the lambda do without captures, which the + needs to turn it into a
    // plain function pointer.
    static const BuiltOnce<std::vector<std::string>> words(+[] {
        // All slots exist from the start, so a caller may index any value below size. Rows with a
        // larger value are dropped, a later row replaces an earlier one with the same value, and
        // an unreadable value lands in slot 0.
        std::vector<std::string> out(size);
        for (TsvRow& row : rows_of(text()))
            if (const unsigned at = number_of(row[0]); at < size)
                out[at] = std::move(row[1]);
        return out;
    });
    static const auto& table = words.get();
    return table;
}

// Keeps the rows in table order, repeated keys included, because find_pair takes the first match.
// Both columns are read without a check, so every row of such a table needs two.
template <TableText text>
const WordPairs& pairs()
{
    static const BuiltOnce<WordPairs> rows(+[] {
        WordPairs out;
        for (TsvRow& row : rows_of(text()))
            out.emplace_back(std::move(row[0]), std::move(row[1]));
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

// Only the first column counts; further columns are ignored and repeated words merge.
template <TableText text>
const WordSet& word_set()
{
    static const BuiltOnce<WordSet> set(+[] {
        WordSet out;
        for (TsvRow& row : rows_of(text()))
            out.insert(std::move(row[0]));
        return out;
    });
    static const auto& table = set.get();
    return table;
}

// Maps the first column to the number in the second. emplace does not overwrite, so the first row
// of a repeated word wins, unlike in indexed.
template <TableText text>
const std::unordered_map<std::string, unsigned>& numbered()
{
    static const BuiltOnce<std::unordered_map<std::string, unsigned>> map(+[] {
        std::unordered_map<std::string, unsigned> out;
        for (TsvRow& row : rows_of(text()))
            out.emplace(std::move(row[0]), number_of(row[1]));
        return out;
    });
    static const auto& table = map.get();
    return table;
}

} // namespace

// The second argument is one more than the highest index allowed: 32 makes room for days up to 31
// and 13 for months up to 12, with slot 0 there only so that the value itself can be the index.
const std::vector<std::string>& cs_unit_words() { return indexed<tables::number_units_tsv, 10>(); }
const std::vector<std::string>& cs_teen_words() { return indexed<tables::number_teens_tsv, 10>(); }
const std::vector<std::string>& cs_tens_words() { return indexed<tables::number_tens_tsv, 10>(); }
const std::vector<std::string>& cs_hundreds_words() { return indexed<tables::number_hundreds_tsv, 10>(); }
const std::vector<std::string>& cs_billion_words() { return indexed<tables::billions_tsv, 10>(); }
const std::vector<std::string>& cs_day_ordinals() { return indexed<tables::day_ordinals_tsv, 32>(); }
const std::vector<std::string>& cs_month_genitives() { return indexed<tables::month_genitives_tsv, 13>(); }

// The position of a row decides its scale, so the order of the rows in the table matters. The
// first column is skipped and the next five become the forms. Rows without exactly six columns do
// not use up a scale, and those after the third are ignored.
const std::array<std::array<std::string, 5>, 3>& cs_scale_forms()
{
    static const BuiltOnce<std::array<std::array<std::string, 5>, 3>> forms(+[] {
        std::array<std::array<std::string, 5>, 3> out;
        std::size_t scale = 0;
        for (TsvRow& row : rows_of(tables::scale_forms_tsv()))
            if (scale < out.size() && row.size() == 6) {
                for (std::size_t column = 0; column < 5; ++column)
                    out[scale][column] = std::move(row[column + 1]);
                ++scale;
            }
        return out;
    });
    static const auto& table = forms.get();
    return table;
}

const std::unordered_map<std::string, unsigned>& cs_month_forms() { return numbered<tables::month_forms_tsv>(); }
const WordPairs& cs_eras() { return pairs<tables::eras_tsv>(); }
const WordPairs& cs_day_half_suffixes() { return pairs<tables::day_half_suffixes_tsv>(); }
const WordPairs& cs_time_zones() { return pairs<tables::time_zones_tsv>(); }
const WordPairs& cs_address_symbols() { return pairs<tables::address_symbols_tsv>(); }
const WordPairs& cs_address_prefixes() { return pairs<tables::address_prefixes_tsv>(); }
const WordPairs& cs_domain_endings() { return pairs<tables::domain_endings_tsv>(); }
const WordPairs& cs_code_words() { return pairs<tables::code_words_tsv>(); }
const WordSet& cs_product_names() { return word_set<tables::product_names_tsv>(); }
const WordPairs& cs_power_words() { return pairs<tables::power_words_tsv>(); }
const WordPairs& cs_decades() { return pairs<tables::decades_tsv>(); }
const WordPairs& cs_fractions() { return pairs<tables::fractions_tsv>(); }
const std::unordered_map<std::string, unsigned>& cs_roman_values() { return numbered<tables::roman_values_tsv>(); }
const WordSet& cs_section_words() { return word_set<tables::section_words_tsv>(); }
const WordSet& cs_title_words() { return word_set<tables::title_words_tsv>(); }
const WordPairs& cs_number_prefixes() { return pairs<tables::number_prefixes_tsv>(); }

// The keys are 64 bits wide but pass through number_of, so a table value must fit in unsigned; a
// larger one would be stored under 0.
const std::unordered_map<std::uint64_t, std::string>& cs_ordinal_table()
{
    static const BuiltOnce<std::unordered_map<std::uint64_t, std::string>> map(+[] {
        std::unordered_map<std::uint64_t, std::string> out;
        for (TsvRow& row : rows_of(tables::ordinal_words_tsv()))
            out.emplace(number_of(row[0]), std::move(row[1]));
        return out;
    });
    static const auto& table = map.get();
    return table;
}

// Gender and case come from the first character of their columns. An empty gender means 'm', and a
// missing or empty third column means 'n', so a nominative row can leave it out.
const std::unordered_map<std::string, CsRegnalName>& cs_regnal_names()
{
    static const BuiltOnce<std::unordered_map<std::string, CsRegnalName>> map(+[] {
        std::unordered_map<std::string, CsRegnalName> out;
        for (TsvRow& row : rows_of(tables::regnal_names_tsv()))
            out.emplace(std::move(row[0]), CsRegnalName{row[1].empty() ? 'm' : row[1][0],
                                                        row.size() > 2 && !row[2].empty() ? row[2][0] : 'n'});
        return out;
    });
    static const auto& table = map.get();
    return table;
}

// Rows without exactly five columns are skipped. Only the exact text "f" in the last column marks
// a unit as feminine.
const std::vector<CsUnit>& cs_units()
{
    static const BuiltOnce<std::vector<CsUnit>> rows(+[] {
        std::vector<CsUnit> out;
        for (TsvRow& row : rows_of(tables::units_tsv()))
            if (row.size() == 5)
                out.push_back({split_forms(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3]),
                               row[4] == "f"});
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

const std::vector<CsCompoundUnit>& cs_compound_units()
{
    static const BuiltOnce<std::vector<CsCompoundUnit>> rows(+[] {
        std::vector<CsCompoundUnit> out;
        for (TsvRow& row : rows_of(tables::compound_units_tsv()))
            out.push_back({split_forms(row[0]), std::move(row[1])});
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

// Rows without exactly six columns are skipped, which moves up the index of those after them. An
// empty gender becomes 'm', and only "y" gives a minor unit.
const std::vector<CsCurrency>& cs_currencies()
{
    static const BuiltOnce<std::vector<CsCurrency>> rows(+[] {
        std::vector<CsCurrency> out;
        for (TsvRow& row : rows_of(tables::currencies_tsv()))
            if (row.size() == 6)
                out.push_back({split_forms(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3]),
                               row[4].empty() ? 'm' : row[4][0], row[5] == "y"});
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

const std::vector<MoneyShorthand>& cs_money_shorthands()
{
    static const BuiltOnce<std::vector<MoneyShorthand>> rows(+[] {
        std::vector<MoneyShorthand> out;
        for (TsvRow& row : rows_of(tables::money_shorthands_tsv()))
            if (row.size() == 3)
                out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2])});
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

// The table counts currency rows from 1 and the struct from 0, so "3" is stored as 2. Testing for
// at least 1 first keeps the unsigned subtraction from wrapping and drops rows whose number is 0
// or unreadable.
const std::vector<PerUnitPrice>& cs_per_unit_prices()
{
    static const BuiltOnce<std::vector<PerUnitPrice>> rows(+[] {
        std::vector<PerUnitPrice> out;
        for (TsvRow& row : rows_of(tables::per_unit_prices_tsv()))
            if (row.size() == 3 && number_of(row[2]) >= 1)
                out.push_back({std::move(row[0]), std::move(row[1]), number_of(row[2]) - 1});
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

// The first column is reduced to a flag: exactly "haléř" sets it, and any other text counts as the
// cent.
const std::vector<MinorUnitVariant>& cs_minor_unit_variants()
{
    static const BuiltOnce<std::vector<MinorUnitVariant>> rows(+[] {
        std::vector<MinorUnitVariant> out;
        for (TsvRow& row : rows_of(tables::minor_unit_variants_tsv()))
            if (row.size() == 3)
                out.push_back({row[0] == "haléř", std::move(row[1]), std::move(row[2])});
        return out;
    });
    static const auto& table = rows.get();
    return table;
}

// Searches from the front for an exact match, so the first of several equal keys wins. The pointer
// leads into pairs itself and holds only while that vector lives unchanged, as the static tables
// here do.
const std::string* find_pair(const WordPairs& pairs, std::string_view key)
{
    for (const auto& [written, spoken] : pairs)
        if (written == key)
            return &spoken;
    return nullptr;
}

} // namespace tavro::normaliser::cs
