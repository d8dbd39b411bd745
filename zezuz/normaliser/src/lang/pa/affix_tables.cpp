/*
 * Parses the embedded currency, magnitude and unit texts into rows and indexes them by the first
 * and last character of the written form, so a reader compares a span with a few candidates
 * instead of the whole table. Each table is built through built_once and handed out by reference.
 * Lookups on an AffixTable give positions in its entries, in ascending order. Entries and prefixes
 * are views, so the text behind them has to outlive the table.
 */
#include "lang/pa/affix_tables.h"

#include "built_once.h"
#include "lang/pa/embedded_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/table_lines.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::pa {
namespace {

// The shared answer for a miss, which lets the lookups return a reference without adding a key to
// the index.
const std::vector<std::size_t> no_entries;

// The rows of a table text; lines without a tab are no rows.
template <class Row>
void for_each_row(std::string_view text, Row&& row)
{
    pa_for_each_line(text, [&](const PaTableLine& line) {
        if (line.has_tab)
            row(AffixEntry{line.written, line.spoken});
    });
}

void add_prefixes(std::unordered_set<std::string_view>& prefixes, std::string_view written)
{
    // A cut is made only where the next byte starts a character, so a three-byte letter adds one
    // prefix, not three. "Rs." adds "R", "Rs" and "Rs.".
    for (std::size_t at = 1; at <= written.size(); ++at)
        if (at == written.size() || !is_continuation_byte(written[at]))
            prefixes.insert(written.substr(0, at));
}

const std::vector<std::size_t>& entries_of(const std::map<char32_t, std::vector<std::size_t>>& index, char32_t c)
{
    const auto it = index.find(c);
    return it == index.end() ? no_entries : it->second;
}

AffixTable build_currencies()
{
    return pa_affix_table_build(tables::currencies_tsv());
}

AffixTable build_magnitudes()
{
    return pa_affix_table_build(tables::magnitudes_tsv());
}

std::map<char32_t, std::vector<AffixEntry>> build_units()
{
    std::map<char32_t, std::vector<AffixEntry>> units;
    for_each_row(tables::units_tsv(), [&](const AffixEntry& entry) {
        if (!entry.written.empty())
            units[pa_last_char(entry.written)].push_back(entry);
    });
    return units;
}

std::unordered_set<std::string_view> build_unit_prefixes()
{
    std::unordered_set<std::string_view> prefixes;
    for_each_row(tables::units_tsv(), [&](const AffixEntry& entry) { add_prefixes(prefixes, entry.written); });
    return prefixes;
}

} // namespace

AffixTable pa_affix_table_build(std::string_view text)
{
    AffixTable table;
    for_each_row(text, [&](const AffixEntry& entry) {
        // Taken before the push, so positions are filed in rising order, which the merge of
        // currency entries relies on.
        const std::size_t index = table.entries.size();
        table.entries.push_back(entry);
        // A row with no written form keeps its place in entries but has no character to be filed
        // under.
        if (entry.written.empty())
            return;
        const char32_t first = first_code_point(entry.written);
        table.by_first[first].push_back(index);
        table.by_last[pa_last_char(entry.written)].push_back(index);
        // The three stores split the characters exactly as pa_affix_can_start does; change both
        // together. Each array has 128 slots, so the offset from U+0A00 must stay below 128.
        if (first < 0x80)
            table.ascii_first[first] = true;
        else if (pa_is_gurmukhi(first))
            table.gurmukhi_first[first - U'\u0A00'] = true;
        else
            table.other_first.insert(first);
        add_prefixes(table.prefixes, entry.written);
    });
    return table;
}

const AffixTable& pa_currency_table()
{
    return built_once<AffixTable, build_currencies>();
}

const AffixTable& pa_magnitude_table()
{
    return built_once<AffixTable, build_magnitudes>();
}

const std::map<char32_t, std::vector<AffixEntry>>& pa_unit_table()
{
    return built_once<std::map<char32_t, std::vector<AffixEntry>>, build_units>();
}

const std::unordered_set<std::string_view>& pa_unit_prefixes()
{
    return built_once<std::unordered_set<std::string_view>, build_unit_prefixes>();
}

bool pa_affix_can_start(const AffixTable& table, char32_t c)
{
    if (c < 0x80)
        return table.ascii_first[c];
    if (pa_is_gurmukhi(c))
        return table.gurmukhi_first[c - U'\u0A00'];
    return table.other_first.contains(c);
}

const std::vector<std::size_t>& pa_affix_entries_by_first(const AffixTable& table, std::string_view text)
{
    return entries_of(table.by_first, first_code_point(text));
}

const std::vector<std::size_t>& pa_magnitude_entries_ending(std::string_view text, std::size_t end)
{
    if (end == 0)
        return no_entries;
    return entries_of(pa_magnitude_table().by_last, pa_last_char(text.substr(0, end)));
}

std::vector<std::size_t> pa_currency_entries_around(std::string_view text)
{
    if (text.empty())
        return {};
    const AffixTable& table = pa_currency_table();
    const auto& first = entries_of(table.by_first, first_code_point(text));
    const auto& last = entries_of(table.by_last, pa_last_char(text));
    std::vector<std::size_t> merged;
    // Both inputs must be sorted. {2, 5} and {5, 7} give {2, 5, 7}, so an entry that matches at
    // both ends is tried once.
    std::set_union(first.begin(), first.end(), last.begin(), last.end(), std::back_inserter(merged));
    return merged;
}

} // namespace tavro::normaliser::pa
