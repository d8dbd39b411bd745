/*
 * Supplies the Georgian word tables in the shapes that lookups need: rows in order, maps from
 * written to spoken form, word sets, and lists of first and last characters. The templates
 * pair_map and capitalised_set turn one table's rows into a container, and short accessors choose
 * the table. The unit and currency lookups take their rows from those accessors, so a first call
 * to a lookup also loads the tables under it. The containers built here sit in function-local
 * statics made on the first call, so references to them stay valid for the rest of the run.
 */
#include "lang/ka/tables.h"

#include "built_once.h"
#include "lang/common/table_columns.h"
#include "lang/ka/embedded_tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace tavro::normaliser::ka {
namespace {

constexpr char georgian[] = "Georgian";

// A Latin or Georgian letter in capitals (Mkhedruli to Mtavruli).
char32_t capital_of(char32_t c)
{
    if (c >= 'a' && c <= 'z')
        return c - 'a' + 'A';
    // Both Georgian blocks list these letters in the same order, so one shift serves them all:
    // U+10D0 becomes U+1C90 and U+10FA becomes U+1CBA.
    if (c >= 0x10D0 && c <= 0x10FA)
        return c - 0x10D0 + 0x1C90;
    return c;
}

// The word with its first letter upper-cased and the rest lower-cased.
std::string capitalised(std::string_view word)
{
    std::string out;
    bool first = true;
    for (const char32_t c : to_code_points(word)) {
        // A character for which lowercase_of gives nothing is kept as it is. Only the first
        // character of the whole string is raised, so "abc DEF" becomes "Abc def".
        append_utf8(out, first ? capital_of(c) : lowercase_of(c).value_or(c));
        first = false;
    }
    return out;
}

// The words, and each with its first letter upper-cased and the rest
// lower-cased; the set views the strings of words().
template <TableText text>
const TextSet& capitalised_set()
{
    static const BuiltOnce<std::pair<std::vector<std::string>, TextSet>> table(+[] {
        std::pair<std::vector<std::string>, TextSet> out;
        out.first = table_words<georgian, text>();
        // Taken before the loop because the loop appends to the same vector; a test against the
        // growing size would never end. Two listed words leave four strings.
        const std::size_t listed = out.first.size();
        for (std::size_t i = 0; i < listed; ++i)
            out.first.push_back(capitalised(out.first[i]));
        // Must come after the last push_back: growth moves the strings, and views taken earlier
        // would dangle. The vector stays in the pair beside the set because the set does not own
        // its text.
        for (const std::string& word : out.first)
            out.second.insert(word);
        return out;
    });
    static const auto& built = table.get().second;
    return built;
}

// Moves the first two columns out of the row, so the row is spent afterwards. Any third column
// other than "year" gives false, the era case.
YearWord year_word_of(TsvRow& row) { return {std::move(row[0]), std::move(row[1]), row[2] == "year"}; }

// Each table named as the template argument has its own static, so accessors that name the same
// table share one map.
template <TableText text>
const TextMap& pair_map()
{
    static const BuiltOnce<TextMap> table(+[] {
        TextMap out;
        for (const KaPair& row : table_pairs<KaPair, georgian, text>())
            out.emplace(row.written, row.words);
        return out;
    });
    static const auto& built = table.get();
    return built;
}

} // namespace

const std::vector<CaseEnding>& ka_case_endings()
{
    return table_records<CaseEnding, georgian, tables::case_endings_tsv, 3>();
}

const TextMap& ka_abbreviation_map() { return pair_map<tables::abbreviations_tsv>(); }
const TextMap& ka_georgian_units() { return pair_map<tables::units_georgian_tsv>(); }
const TextMap& ka_latin_units() { return pair_map<tables::units_latin_tsv>(); }
const TextMap& ka_time_units() { return pair_map<tables::time_units_tsv>(); }

bool ka_is_unit_first_char(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> table(+[] {
        std::string firsts;
        for (const TextMap* units : {&ka_georgian_units(), &ka_latin_units(), &ka_time_units()})
            for (const auto& [written, spoken] : *units) {
                const CodePoints chars = to_code_points(written);
                // front() needs a character, so each unit row must have a non-empty written form.
                append_utf8(firsts, chars.front());
                // A code below 0x80 is one UTF-8 byte and can be pushed as it is. A unit written
                // "km" adds both "k" and "K".
                if (chars.front() < 0x80)
                    firsts.push_back(static_cast<char>(std::toupper(static_cast<int>(chars.front()))));
            }
        return sorted_char_list(firsts);
    });
    static const auto& built = table.get();
    return in_char_list(built, c);
}

std::size_t ka_unit_key_max_len()
{
    // Counts bytes, not characters: a Georgian letter takes three in UTF-8, so a unit of two
    // Georgian letters counts 6. Compare the result with byte lengths only.
    static const std::size_t longest = [] {
        std::size_t out = 0;
        for (const TextMap* units : {&ka_georgian_units(), &ka_latin_units(), &ka_time_units()})
            for (const auto& [written, spoken] : *units)
                out = std::max(out, written.size());
        return out;
    }();
    return longest;
}

const TextSet& ka_chapter_words() { return capitalised_set<tables::chapter_words_tsv>(); }
const TextSet& ka_century_words() { return capitalised_set<tables::century_words_tsv>(); }
const std::vector<std::string>& ka_ruler_name_rows() { return table_words<georgian, tables::ruler_names_tsv>(); }
const std::vector<KaPair>& ka_major_currencies() { return table_pairs<KaPair, georgian, tables::major_currencies_tsv>(); }
const std::vector<KaPair>& ka_minor_currencies() { return table_pairs<KaPair, georgian, tables::minor_currencies_tsv>(); }
const std::vector<KaPair>& ka_lead_words() { return table_pairs<KaPair, georgian, tables::lead_words_tsv>(); }
const std::vector<KaPair>& ka_era_words() { return table_pairs<KaPair, georgian, tables::era_words_tsv>(); }

// Covers major and minor keys alike, while major_first_chars in ka_currency_lookup() holds those
// of major keys only. No upper-case twin is added here, unlike for units.
bool ka_is_currency_first_char(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> table(+[] {
        std::string firsts;
        for (const auto* rows : {&ka_major_currencies(), &ka_minor_currencies()})
            for (const KaPair& row : *rows) {
                const CodePoints chars = to_code_points(row.written);
                if (!chars.empty())
                    append_utf8(firsts, chars.front());
            }
        return sorted_char_list(firsts);
    });
    static const auto& built = table.get();
    // ASCII characters by a table of flags, the few others by search.
    static const std::array<bool, 128> ascii = [] {
        std::array<bool, 128> out{};
        for (char32_t first : built)
            if (first < 128)
                out[first] = true;
        return out;
    }();
    // The test against 128 also keeps the index inside the flag array.
    return c < 128 ? ascii[c] : in_char_list(built, c);
}

const CurrencyLookup& ka_currency_lookup()
{
    static const BuiltOnce<CurrencyLookup> table(+[] {
        CurrencyLookup out;
        std::string firsts;
        std::string lasts;
        // Both currency tables pass through here, but only major keys give a first character. A
        // major key "US$" would add "U" to firsts and "$" to lasts, and raise longest_key to at
        // least 3. Keys must not be empty, as front() and back() need a character.
        const auto add = [&](const std::vector<KaPair>& rows, TextMap& map, bool major) {
            for (const KaPair& row : rows) {
                map.emplace(row.written, row.words);
                const CodePoints chars = to_code_points(row.written);
                if (major)
                    append_utf8(firsts, chars.front());
                append_utf8(lasts, chars.back());
                out.longest_key = std::max(out.longest_key, row.written.size());
            }
        };
        add(ka_major_currencies(), out.major, true);
        add(ka_minor_currencies(), out.minor, false);
        out.major_first_chars = sorted_char_list(firsts);
        out.last_chars = sorted_char_list(lasts);
        return out;
    });
    static const auto& built = table.get();
    return built;
}

const std::vector<YearWord>& ka_year_words()
{
    return table_records<YearWord, georgian, tables::year_words_tsv, 3, year_word_of>();
}

const TextMap& ka_month_numbers() { return pair_map<tables::month_numbers_tsv>(); }
// Reads the same table as ka_month_name_map(): the list keeps the row order, the map answers by
// written form.
const std::vector<KaPair>& ka_month_names() { return table_pairs<KaPair, georgian, tables::month_names_tsv>(); }
const TextMap& ka_month_name_map() { return pair_map<tables::month_names_tsv>(); }
const TextMap& ka_address_symbols() { return pair_map<tables::address_symbols_tsv>(); }
const std::vector<KaPair>& ka_address_words() { return table_pairs<KaPair, georgian, tables::address_words_tsv>(); }
const std::vector<KaPair>& ka_domain_endings() { return table_pairs<KaPair, georgian, tables::domain_endings_tsv>(); }

} // namespace tavro::normaliser::ka
