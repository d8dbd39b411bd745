/*
 * Turns the embedded Danish tab-separated tables into the maps, sets and row lists that the
 * readers look things up in. Each public table is built on its first call, kept in a static and
 * handed out by const reference, so callers share one copy. Some are built from others: the
 * prefixes come from the known words, which take in the regnal names as well as words from the
 * date and magnitude readers. A change to one source therefore reaches several lookups.
 */
#include "lang/da/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/common/last_code_point.h"
#include "lang/da/datetime.h"
#include "lang/da/embedded_tables.h"
#include "lang/da/quantities.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::da {
namespace {

using TableText = std::string_view (*)();

// Every Danish table: no comments, a carriage return before the line end
// dropped, rows without a tab skipped.
std::vector<TsvRow> rows_of(std::string_view text, std::size_t columns, TsvOptions::Duplicates duplicates)
{
    // The duplicates rule is left to the caller because lists need repeated keys and their order,
    // while a keyed map wants one row for a key.
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    options.without_tab = TsvOptions::WithoutTab::skipped;
    options.duplicates = duplicates;
    options.columns = columns;
    return read_tsv_rows(text, options);
}

// Key to the rest of the line; the first row of a key wins.
template <TableText text>
const TextMap& keyed_map()
{
    // The table function is a template argument, so each table gets its own instantiation and with
    // it its own static map. Reading row[1] relies on rows_of having skipped rows without a tab.
    static const BuiltOnce<TextMap> map(+[] {
        TextMap out;
        for (TsvRow& row : rows_of(text(), 2, TsvOptions::Duplicates::first))
            out.emplace(std::move(row[0]), std::move(row[1]));
        return out;
    });
    return map.get();
}

std::vector<std::string> lines_of(std::string_view text)
{
    // Does not ask for rows without a tab to be skipped, as rows_of does: these lines are single
    // names and would be dropped.
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    options.columns = 1;
    std::vector<std::string> out;
    for (TsvRow& row : read_tsv_rows(text, options))
        out.push_back(std::move(row[0]));
    return out;
}

std::vector<DaUnitRow> unit_rows()
{
    // Parses the table afresh on each call and returns it by value, so a caller may move the rows
    // out. Rows with fewer than four cells are left out, and the cells must be in the order of
    // DaUnitRow's fields.
    std::vector<DaUnitRow> out;
    for (TsvRow& row : rows_of(tables::units_tsv(), 0, TsvOptions::Duplicates::all))
        if (row.size() >= 4)
            out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3])});
    return out;
}

// Matched as beginnings, so "kl" also accepts "klokken" and "Nr" also accepts "Nr.". Upper and
// lower case are listed separately, as no case folding is done.
constexpr std::array<std::string_view, 14> lead_prefixes{"Nr",   "nr",   "No",   "no",   "s.",   "S.", "kap.",
                                                         "Kap.", "fig.", "Fig.", "tab.", "Tab.", "kl", "Kl"};
// Matched as whole words, and also added to the known words.
constexpr std::array<std::string_view, 12> lead_exact{"iOS",  "ios",     "det",     "Det",        "ver.",
                                                      "årh",  "årh.",    "version", "century",    "Century",
                                                      "århundrede", "Århundrede"};

void insert_split_at_spaces(TextSet& set, std::string_view key)
{
    // Adds the pieces between spaces and stops after the last one, so a key without a space goes
    // in whole. Two spaces in a row would add an empty piece.
    for (std::size_t from = 0;;) {
        const std::size_t at = key.find(' ', from);
        set.emplace(key.substr(from, at == std::string_view::npos ? key.npos : at - from));
        if (at == std::string_view::npos)
            return;
        from = at + 1;
    }
}

std::vector<std::string> keys_of(std::string_view text)
{
    // Keeps repeated keys and their order; callers that fill a set lose the repeats there.
    std::vector<std::string> out;
    for (TsvRow& row : rows_of(text, 2, TsvOptions::Duplicates::all))
        out.push_back(std::move(row[0]));
    return out;
}

} // namespace

const TextMap& da_abbreviation_map() { return keyed_map<tables::abbreviations_tsv>(); }
const TextMap& da_roman_cardinal_map() { return keyed_map<tables::roman_cardinals_tsv>(); }
const TextMap& da_roman_ordinal_map() { return keyed_map<tables::roman_ordinals_tsv>(); }

const std::vector<std::string>& da_regnal_names()
{
    return embedded_table<lines_of, tables::regnal_names_tsv>();
}

const std::vector<std::pair<std::string, std::string>>& da_section_words()
{
    // A list rather than a map, so that the order of the table and any repeated keys are kept.
    static const BuiltOnce<std::vector<std::pair<std::string, std::string>>> words(+[] {
        std::vector<std::pair<std::string, std::string>> out;
        for (TsvRow& row : rows_of(tables::section_words_tsv(), 2, TsvOptions::Duplicates::all))
            out.emplace_back(std::move(row[0]), std::move(row[1]));
        return out;
    });
    return words.get();
}

const TextSet& da_span_lead_words()
{
    // Holds words that can open a longer written form. Abbreviations count just when they have a
    // space, and then by their first word; names give their first word, or the whole name if it is
    // one word; section words go in unsplit.
    static const BuiltOnce<TextSet> set(+[] {
        TextSet out;
        for (const std::string& key : keys_of(tables::abbreviations_tsv()))
            if (const std::size_t space = key.find(' '); space != std::string::npos)
                out.insert(key.substr(0, space));
        for (const std::string& name : da_regnal_names())
            out.insert(name.substr(0, name.find(' ')));
        for (const auto& [written, spoken] : da_section_words())
            out.insert(written);
        return out;
    });
    return set.get();
}

bool da_is_span_lead_prefix_or_exact(std::string_view word)
{
    // substr shortens itself for a word shorter than the prefix, so the comparison simply fails.
    for (const std::string_view prefix : lead_prefixes)
        if (word.substr(0, prefix.size()) == prefix)
            return true;
    return std::find(lead_exact.begin(), lead_exact.end(), word) != lead_exact.end();
}

const TextSet& da_known_words()
{
    // Forms of several words are split, so the set answers for single words and not for whole
    // phrases. Magnitude and exact lead words contain no spaces and go in as they are.
    static const BuiltOnce<TextSet> set(+[] {
        TextSet out;
        for (const TableText text : {tables::abbreviations_tsv, tables::section_words_tsv, tables::units_tsv,
                                     tables::currencies_tsv})
            for (const std::string& key : keys_of(text()))
                insert_split_at_spaces(out, key);
        for (const std::string& name : da_regnal_names())
            insert_split_at_spaces(out, name);
        // The words the date, clock and magnitude readers look for, and the
        // exact lead words.
        for (const std::string_view word : da_date_time_words())
            insert_split_at_spaces(out, word);
        for (const std::string_view word : da_magnitude_words())
            out.emplace(word);
        for (const std::string_view word : lead_exact)
            out.emplace(word);
        return out;
    });
    return set.get();
}

const TextSet& da_known_word_prefixes()
{
    // Adds the beginnings of each known word up to the full word, cut between characters: "årh"
    // gives "å", "år" and "årh". Advancing by at least one byte keeps the loop from hanging if a
    // decoded length is 0.
    static const BuiltOnce<TextSet> set(+[] {
        TextSet out;
        for (const std::string& word : da_known_words())
            for (std::size_t i = 0; i < word.size();) {
                std::size_t length = 1;
                decode_at(word, i, length);
                i += length == 0 ? 1 : length;
                out.insert(word.substr(0, i));
            }
        return out;
    });
    return set.get();
}

const std::unordered_map<char32_t, std::vector<DaUnitRow>>& da_units_by_last_char()
{
    // Lets da_number_with_unit_words look just at units that end in the text's last character.
    // Rows go in by table order, which decides between units that both read. Empty keys have no
    // last character and are skipped.
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<DaUnitRow>>> index(+[] {
        std::unordered_map<char32_t, std::vector<DaUnitRow>> out;
        for (DaUnitRow& row : unit_rows())
            if (!row.key.empty())
                out[last_code_point(row.key)].push_back(std::move(row));
        return out;
    });
    return index.get();
}

const std::unordered_map<std::string, DaUnitRow>& da_unit_map()
{
    // For looking up an exact unit word. emplace keeps the first row of a repeated key, whereas
    // the index by last character keeps them all.
    static const BuiltOnce<std::unordered_map<std::string, DaUnitRow>> map(+[] {
        std::unordered_map<std::string, DaUnitRow> out;
        for (DaUnitRow& row : unit_rows())
            out.emplace(row.key, row);
        return out;
    });
    return map.get();
}

const std::vector<DaCurrencyRow>& da_currency_rows()
{
    // Table order is kept because da_money_amount_reading tries the rows in turn. Rows with fewer
    // than five cells are dropped.
    static const BuiltOnce<std::vector<DaCurrencyRow>> rows(+[] {
        std::vector<DaCurrencyRow> out;
        for (TsvRow& row : rows_of(tables::currencies_tsv(), 5, TsvOptions::Duplicates::all))
            if (row.size() >= 5)
                out.push_back({std::move(row[0]), std::move(row[1]), std::move(row[2]), std::move(row[3]),
                               std::move(row[4])});
        return out;
    });
    return rows.get();
}

const std::unordered_map<std::string, DaCurrencyRow>& da_currency_map()
{
    // Holds copies of the rows, and the first row of a repeated key wins.
    static const BuiltOnce<std::unordered_map<std::string, DaCurrencyRow>> map(+[] {
        std::unordered_map<std::string, DaCurrencyRow> out;
        for (const DaCurrencyRow& row : da_currency_rows())
            out.emplace(row.key, row);
        return out;
    });
    return map.get();
}

const std::unordered_map<char32_t, std::vector<std::string>>& da_currency_keys_by_first_char()
{
    // An empty key has no first character, so it is left out. A key that occurs twice in the table
    // is listed twice.
    static const BuiltOnce<std::unordered_map<char32_t, std::vector<std::string>>> index(+[] {
        std::unordered_map<char32_t, std::vector<std::string>> out;
        for (const std::string& key : keys_of(tables::currencies_tsv()))
            if (!key.empty())
                out[first_code_point(key)].push_back(key);
        return out;
    });
    return index.get();
}

const std::string* find_in(const TextMap& map, std::string_view key)
{
    // The result points into the map, so it lasts as long as that entry does; nullptr means the
    // key is absent.
    const auto found = map.find(std::string(key));
    return found == map.end() ? nullptr : &found->second;
}

} // namespace tavro::normaliser::da
