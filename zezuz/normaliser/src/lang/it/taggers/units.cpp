/*
 * Matches unit symbols in the text and reports their Italian words, alone or joined by "per"
 * around a slash. Two tables serve this, singular and plural, and the plural one is derived from
 * the singular one, so build_plural calls singular() first. The sorted sets of start characters
 * are drawn from both tables and let it_unit_follows and it_measure_may_start turn down a
 * character without walking a table.
 */
#include "lang/it/taggers/units.h"

#include "built_once.h"
#include "lang/common/spaces.h"
#include "lang/it/embedded_tables.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>

namespace tavro::normaliser::it {
namespace {

// Joins the words of one reading, matching the no-break spaces the table builders put into the
// spoken forms.
const std::string nbsp = "\u00A0";

// Rows with the same key and weight as an earlier one are merged into it,
// keeping the larger spoken form.
WordTable build_singular()
{
    std::vector<WordTableEntry> entries;
    for (WordTableEntry row : load_tsv_table(tables::measure_units_tsv()).entries) {
        row.spoken = no_break_spaces(row.spoken);
        // The same key with a different weight stays a separate row. The larger form is the later
        // one in byte order, so of "metri" and "metro" the merge keeps "metro", whatever the row
        // order.
        const auto same = std::find_if(entries.begin(), entries.end(), [&](const WordTableEntry& e) {
            return e.written == row.written && e.weight == row.weight;
        });
        if (same == entries.end())
            entries.push_back(std::move(row));
        else
            same->spoken = std::max(same->spoken, row.spoken);
    }
    return word_table_build(std::move(entries));
}

const WordTable& singular()
{
    return built_once<WordTable, build_singular>();
}

// The plural rows as written, then every unit with the plural of its
// longest ending that has one.
WordTable build_plural()
{
    // Endings are compared with their spaces as no-break spaces, as the
    // units' spoken forms hold them; the keys stay as written.
    std::vector<WordTableEntry> plurals;
    std::vector<WordTableEntry> entries;
    for (const WordTableEntry& row : load_tsv_table(tables::measure_plurals_tsv()).entries) {
        plurals.push_back({no_break_spaces(row.written), no_break_spaces(row.spoken), 0});
        entries.push_back({row.written, no_break_spaces(row.spoken), 0});
    }
    for (const WordTableEntry& unit : singular().entries) {
        std::string spoken = unit.spoken;
        // Starting at 0 tries the longest ending first. Given a row from "metro" to "metri",
        // "chilometro" matches at 5 and becomes "chilo" plus "metri". A unit with no matching
        // ending keeps its singular words, so it can still be found in the plural table.
        for (std::size_t at = 0; at < unit.spoken.size(); ++at) {
            const std::string_view ending = std::string_view(unit.spoken).substr(at);
            const auto row = std::find_if(plurals.begin(), plurals.end(),
                                          [&](const WordTableEntry& p) { return p.written == ending; });
            if (row != plurals.end()) {
                spoken = unit.spoken.substr(0, at) + row->spoken;
                break;
            }
        }
        entries.push_back({unit.written, spoken, unit.weight});
    }
    return word_table_build(std::move(entries));
}

const WordTable& plural_table()
{
    return built_once<WordTable, build_plural>();
}

std::vector<char32_t> build_start_chars(bool measure)
{
    // The slash belongs here because it_match_units also reads a unit that begins with one, such
    // as "/h".
    std::vector<char32_t> out{U'/'};
    // Empty keys are passed over, as they have no first character to take.
    for (const WordTable* table : {&singular(), &plural_table()})
        for (const WordTableEntry& e : table->entries)
            if (!e.written.empty())
                out.push_back(to_code_points(e.written).front());
    if (measure)
        out.insert(out.end(), {U'-', U'x', U'X', U'm'});
    // The lookups use binary_search, which needs this order.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const std::vector<char32_t>& unit_start_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] { return build_start_chars(false); });
    return chars.get();
}

const std::vector<char32_t>& measure_start_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] { return build_start_chars(true); });
    return chars.get();
}

// Calls each for every key that matches at pos, with the end as an index into chars, not a length.
// A pos past the end gives no matches, so callers may pass end + 1 unchecked.
template <class Each>
void walk(const WordTable& table, std::span<const char32_t> chars, std::size_t pos, Each&& each)
{
    if (pos >= chars.size())
        return;
    PrefixWalk w = word_table_prefix_walk(table, chars, pos);
    while (const auto match = word_table_prefix_next(w))
        each(*match->entry, pos + match->consumed);
}

} // namespace

void it_match_units(std::span<const char32_t> chars, std::size_t pos, bool plural, const ItUnitReport& report)
{
    // For "km/h" this reports the unit before the slash first, then the pair with both weights
    // added. The inner walk looks for no further slash, so a chain "a/b/c" is not joined beyond
    // its second unit.
    walk(plural ? plural_table() : singular(), chars, pos, [&](const WordTableEntry& unit, std::size_t end) {
        report(end, unit.spoken, unit.weight);
        if (end < chars.size() && chars[end] == '/')
            walk(singular(), chars, end + 1, [&](const WordTableEntry& per, std::size_t end2) {
                report(end2, unit.spoken + nbsp + "per" + nbsp + per.spoken, unit.weight + per.weight);
            });
    });
    // A leading slash reads as "per" and a singular unit, whatever plural says.
    if (pos < chars.size() && chars[pos] == '/')
        walk(singular(), chars, pos + 1, [&](const WordTableEntry& per, std::size_t end) {
            report(end, "per" + nbsp + per.spoken, per.weight);
        });
}

bool it_unit_follows(std::span<const char32_t> chars, std::size_t i, bool plural)
{
    const auto found_at = [&](std::size_t at) {
        // The cheap test on the first character comes before the full match. It must accept every
        // character a match can begin with, or units would be missed.
        if (at >= chars.size() || !std::binary_search(unit_start_chars().begin(), unit_start_chars().end(), chars[at]))
            return false;
        bool found = false;
        it_match_units(chars, at, plural, [&](std::size_t, const std::string&, std::int64_t) { found = true; });
        return found;
    };
    if (found_at(i))
        return true;
    // Just one plain space is skipped; two spaces, or a no-break space, do not count.
    return i < chars.size() && chars[i] == ' ' && found_at(i + 1);
}

bool it_measure_may_start(char32_t c)
{
    return std::binary_search(measure_start_chars().begin(), measure_start_chars().end(), c);
}

} // namespace tavro::normaliser::it
