/*
 * Finds the units that can follow a number and hands each reading, with its weight, to a callback.
 * sv_scan_units walks from the end of the number over white space, sv_match_units tries one table
 * at each place, and sv_offer_unit_with_per carries a found unit on over a slash. Exact keys come
 * from a prefix walk of the table, while keys that differ in case come from an index built on
 * first use and only read after that. sv_units_field turns one reading into text.
 */
#include "lang/sv/units.h"

#include "built_once.h"
#include "lang/common/span_white.h"
#include "lang/sv/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace tavro::normaliser::sv {
namespace {

// The entry points into the table, so the table must outlive the index. The position lets
// visit_folded bring rows from two lists back into table order.
struct IndexedRow {
    std::uint32_t position;
    const WordTableEntry* entry;
    CodePoints written;
};

// The rows of a unit table by their first two characters as written, each
// list in table order; keys shorter than two characters are left out.
using SvUnitIndex = std::unordered_map<std::uint64_t, std::vector<IndexedRow>>;

std::uint64_t pair_key(char32_t first, char32_t second)
{
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. With the
    // first character in the high half, "km" and "mk" get different keys.
    return (static_cast<std::uint64_t>(first) << 32) | second;
}

SvUnitIndex sv_build_unit_index(const WordTable& table)
{
    SvUnitIndex index;
    for (std::uint32_t n = 0; n < table.entries.size(); ++n) {
        CodePoints written = to_code_points(table.entries[n].written);
        if (written.size() < 2)
            continue;
        const std::uint64_t key = pair_key(written[0], written[1]);
        index[key].push_back({n, &table.entries[n], std::move(written)});
    }
    return index;
}

const SvUnitIndex& sv_unit_index()
{
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer.
    static const BuiltOnce<SvUnitIndex> index(+[] { return sv_build_unit_index(sv_units()); });
    return index.get();
}

const SvUnitIndex& sv_neuter_unit_index()
{
    static const BuiltOnce<SvUnitIndex> index(+[] { return sv_build_unit_index(sv_neuter_units()); });
    return index.get();
}

bool is_swedish_capital(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || std::u32string_view(U"ÄÅÉÖÜ").find(c) != std::u32string_view::npos;
}

char32_t lower(char32_t c)
{
    if (c >= U'A' && c <= U'Z')
        return c + (U'a' - U'A');
    // The two strings pair up by place: Ö is at 3 in one and ö at 3 in the other. A letter added
    // here needs the same place in both, and an entry in is_swedish_capital.
    const std::u32string_view capitals = U"ÄÅÉÖÜ";
    const std::size_t at = capitals.find(c);
    return at == std::u32string_view::npos ? c : U"äåéöü"[at];
}

const std::vector<IndexedRow>* rows_for(const SvUnitIndex& index, char32_t first, char32_t second)
{
    const auto found = index.find(pair_key(first, second));
    return found == index.end() ? nullptr : &found->second;
}

// The key must not be empty and start must lie inside the text; visit_folded and the index see to
// both. Later letters may match lowered or as written, so "KWH" fits a key "kWh", but "Kwh" does
// not, because a small w never stands for a capital W.
bool matches_folded(SvText text, std::size_t start, const CodePoints& key)
{
    if (key[0] != lower(text[start]))
        return false;
    for (std::size_t i = 1; i < key.size(); ++i) {
        if (start + i >= text.size() || !sv_is_swedish_letter(text[start + i]))
            return false;
        const char32_t c = text[start + i];
        if (key[i] != lower(c) && key[i] != c)
            return false;
    }
    return true;
}

void visit_folded(SvText text, std::size_t start, const SvUnitIndex& index,
                  const std::function<void(const WordTableEntry&, std::size_t)>& visit)
{
    // The capital start keeps these rows apart from the exact ones: the key has to begin with the
    // lowered letter, which an exact match could not.
    if (start + 1 >= text.size() || !is_swedish_capital(text[start]) || !sv_is_swedish_letter(text[start + 1]))
        return;
    const char32_t second = text[start + 1];
    const std::vector<IndexedRow>* folded = rows_for(index, lower(text[start]), lower(second));
    // "KW" is looked up under both "kw" and "kW". For a small second letter the two lookups would
    // find the same list and visit its rows twice.
    const std::vector<IndexedRow>* as_written =
        is_swedish_capital(second) ? rows_for(index, lower(text[start]), second) : nullptr;
    static const std::vector<IndexedRow> none;
    const std::vector<IndexedRow>& a = folded ? *folded : none;
    const std::vector<IndexedRow>& b = as_written ? *as_written : none;
    std::size_t i = 0, j = 0;
    while (i < a.size() || j < b.size()) {
        // Merges the lists by position, each being in table order already: positions 2 and 9 in a
        // with 5 in b come out as 2, 5, 9.
        const bool take_a = j >= b.size() || (i < a.size() && a[i].position < b[j].position);
        const IndexedRow& row = take_a ? a[i++] : b[j++];
        if (matches_folded(text, start, row.written))
            visit(*row.entry, start + row.written.size());
    }
}

// The start positions after a slash at s: s, then s + 1 over one blank.
template <typename Visit>
void after_slash(SvText text, std::size_t s, Visit&& visit)
{
    visit(s);
    if (s < text.size() && is_span_white(text[s]))
        visit(s + 1);
}

// Every row of both tables at each start after the slash, as per units.
void per_forms(SvText text, std::size_t s, const std::function<void(const WordTableEntry&, std::size_t)>& visit)
{
    after_slash(text, s, [&](std::size_t start) {
        sv_match_units(text, start, false, visit);
        sv_match_units(text, start, true, visit);
    });
}

} // namespace

void sv_match_units(SvText text, std::size_t start, bool neuter,
                    const std::function<void(const WordTableEntry&, std::size_t)>& visit)
{
    if (start >= text.size())
        return;
    PrefixWalk walk = word_table_prefix_walk(neuter ? sv_neuter_units() : sv_units(), text, start);
    while (const auto match = word_table_prefix_next(walk))
        visit(*match->entry, start + match->consumed);
    visit_folded(text, start, neuter ? sv_neuter_unit_index() : sv_unit_index(), visit);
}

void sv_offer_unit_with_per(SvText text, const std::string& unit, std::size_t end, std::int64_t weight,
                            const SvUnitConsumer& consumer)
{
    consumer({unit, std::nullopt, end, weight});
    std::size_t slash = end;
    if (sv_char_at(text, end) != U'/') {
        // One blank may stand before the slash: in "km / h" the unit ends at 2, the slash is at 3,
        // and the per unit is tried from 4 and from 5.
        if (end + 1 >= text.size() || !is_span_white(text[end]) || text[end + 1] != U'/')
            return;
        slash = end + 1;
    }
    per_forms(text, slash + 1, [&](const WordTableEntry& row, std::size_t per_end) {
        consumer({unit, row.spoken, per_end, weight + row.weight});
    });
}

void sv_scan_units(SvText text, std::size_t number_end, bool neuter, bool singular, const SvUnitConsumer& consumer)
{
    for (std::size_t p = number_end;; ++p) {
        if (sv_char_at(text, p) == U'/') {
            per_forms(text, p + 1, [&](const WordTableEntry& row, std::size_t per_end) {
                consumer({std::nullopt, row.spoken, per_end, row.weight});
            });
        }
        sv_match_units(text, p, neuter, [&](const WordTableEntry& row, std::size_t end) {
            if (singular) {
                sv_offer_unit_with_per(text, row.spoken, end, row.weight, consumer);
                return;
            }
            // The plural is looked up by the singular's spoken form and adds its own weight; a
            // unit without a plural row gives no reading here.
            WordLookup plurals = word_table_get(sv_unit_plurals(), row.spoken);
            while (const WordTableEntry* plural = plurals.next())
                sv_offer_unit_with_per(text, plural->spoken, end, row.weight + plural->weight, consumer);
        });
        // The test stands last so that the place after the final blank is tried too: in "5 km" p
        // is 1, then 2, where the unit is found and the walk ends.
        if (p >= text.size() || !is_span_white(text[p]))
            return;
    }
}

bool sv_is_point_decimal(SvText text, std::size_t start, std::size_t end)
{
    const auto is_digit = [](char32_t c) { return c >= U'0' && c <= U'9'; };
    const SvText span = text.subspan(start, end - start);
    const auto point = std::find(span.begin(), span.end(), U'.');
    // The test for a missing point must come before point + 1 is formed, which would otherwise
    // step past the end.
    if (point == span.begin() || point == span.end() || point + 1 == span.end())
        return false;
    // A second point fails the digit test, so "1.2.3" is refused, while "1.25" and "1.2345" pass.
    return std::all_of(span.begin(), point, is_digit) && std::all_of(point + 1, span.end(), is_digit) &&
           span.end() - (point + 1) != 3;
}

std::string sv_units_field(const SvUnitMatch& match)
{
    // Without a per unit the unit must be present, since it is read unchecked.
    if (!match.per_unit)
        return *match.unit;
    const std::string per = "per\u00A0" + *match.per_unit;
    return match.unit ? *match.unit + "\u00A0" + per : per;
}

} // namespace tavro::normaliser::sv
