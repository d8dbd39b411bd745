/*
 * Turns the unit, currency, minor unit and scale word rows into entries with gender and five noun
 * forms, and builds the indexes that find entries by a character of their key. Each table and
 * index is made on first use; an index asks for its table while being built, so the table exists
 * first. The indexes hold pointers and views into the table entries, which therefore must not move
 * or change afterwards. A lookup by character only narrows the choice, and a full comparison of
 * the key has to follow.
 */
#include "lang/ru/units.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/ru/chars.h"
#include "lang/ru/tables.h"
#include "text/utf8.h"

#include <algorithm>
#include <unordered_set>

namespace tavro::normaliser::ru {
namespace {

// Any other text, a misspelt gender included, counts as masculine.
Gender gender_of(std::string_view text)
{
    if (text == "fem")
        return Gender::feminine;
    if (text == "neut")
        return Gender::neuter;
    return Gender::masculine;
}

// The columns say which field supplies each of the five forms, in the order of UnitEntry::forms.
// Fields are read without a bounds check, so builders must test the row length first.
UnitEntry entry(const TsvRow& row, std::array<std::size_t, 5> columns)
{
    UnitEntry e;
    e.key = row[0];
    e.key_chars = to_code_points(row[0]);
    e.gender = gender_of(row[1]);
    for (std::size_t form = 0; form < 5; ++form)
        e.forms[form] = row[columns[form]];
    return e;
}

std::vector<UnitEntry> build_units()
{
    std::vector<UnitEntry> out;
    for (const TsvRow& row : ru_units_rows()) {
        if (row.size() < 6)
            continue;
        // The seventh field is an optional accusative. When it is missing or empty, the form for
        // one in field 2 serves instead.
        const std::size_t accusative = row.size() >= 7 && !row[6].empty() ? 6 : 2;
        out.push_back(entry(row, {2, 3, 4, 5, accusative}));
    }
    return out;
}

// These rows have no accusative of their own: field 2 is used for it, and fields past the sixth
// are ignored.
std::vector<UnitEntry> build_currency_like(const Rows& rows)
{
    std::vector<UnitEntry> out;
    for (const TsvRow& row : rows)
        if (row.size() >= 6)
            out.push_back(entry(row, {2, 3, 4, 5, 2}));
    return out;
}

std::vector<UnitEntry> build_minor_by_major()
{
    std::vector<UnitEntry> out;
    for (const TsvRow& row : ru_minor_units_by_major_rows())
        if (row.size() >= 5)
            out.push_back(entry(row, {2, 3, 4, 3, 2}));
    return out;
}

std::vector<UnitEntry> build_scale_words()
{
    std::vector<UnitEntry> out;
    // The accusative is required for scale words, so a row without a seventh field is dropped
    // rather than filled in from field 2 as for units.
    for (const TsvRow& row : ru_scale_words_rows())
        if (row.size() >= 7)
            out.push_back(entry(row, {2, 3, 4, 5, 6}));
    return out;
}

// Entries keep their table order under each character. The index stores addresses of the entries,
// so the table passed in must outlive it and never grow. An entry with an empty key has no last
// character and is left out.
LastCharIndex last_char_index(const std::vector<UnitEntry>& table)
{
    LastCharIndex index;
    for (const UnitEntry& e : table)
        if (!e.key_chars.empty())
            index[e.key_chars.back()].push_back(&e);
    return index;
}

// The position in the table is stored beside each entry so that the two lists can later be merged
// in table order. An entry appears in both maps, and that shared position is how it is recognised
// as the same one.
EdgeCharIndex edge_char_index(const std::vector<UnitEntry>& table)
{
    EdgeCharIndex index;
    for (std::size_t at = 0; at < table.size(); ++at) {
        const UnitEntry& e = table[at];
        if (e.key_chars.empty())
            continue;
        index.first[e.key_chars.front()].emplace_back(at, &e);
        index.last[e.key_chars.back()].emplace_back(at, &e);
    }
    return index;
}

// A character without entries gives a shared empty list, so callers can loop over the result
// without testing it and the map is never added to.
const EdgeCharIndex::Listed& listed(const std::unordered_map<char32_t, EdgeCharIndex::Listed>& map, char32_t c)
{
    static const EdgeCharIndex::Listed none;
    const auto found = map.find(c);
    return found == map.end() ? none : found->second;
}

using WordsByLastChar = std::unordered_map<char32_t, std::vector<std::string_view>>;

// Only a view is stored, so text must outlive the map; the callers pass table keys and string
// literals.
void push_by_last_char(WordsByLastChar& map, std::string_view text)
{
    if (!text.empty())
        map[last_code_point(text)].push_back(text);
}

// From a key of several words each part that ends before a space is added: "a b c" gives "a" and
// "a b". Whole keys are added for all tables but the units, whose keys count here only by those
// leading parts. Repeated texts are not filtered out, so one may be listed twice.
WordsByLastChar build_unit_words()
{
    WordsByLastChar map;
    for (const auto* table : {&ru_units(), &ru_currencies(), &ru_minor_units_by_major(), &ru_minor_units()})
        for (const UnitEntry& e : *table)
            for (std::size_t at = 1; at < e.key.size(); ++at)
                if (e.key[at] == ' ')
                    push_by_last_char(map, std::string_view(e.key).substr(0, at));
    for (const auto* table : {&ru_currencies(), &ru_minor_units_by_major(), &ru_minor_units(), &ru_scale_words()})
        for (const UnitEntry& e : *table)
            push_by_last_char(map, e.key);
    for (std::string_view letter : {"k", "K", "к", "К", "M", "B", "bn"})
        push_by_last_char(map, letter);
    return map;
}

std::unordered_set<char32_t> build_measure_chars()
{
    std::unordered_set<char32_t> chars;
    for (const auto* table : {&ru_units(), &ru_currencies(), &ru_minor_units_by_major(), &ru_minor_units(), &ru_scale_words()})
        for (const UnitEntry& e : *table)
            chars.insert(e.key_chars.begin(), e.key_chars.end());
    return chars;
}

} // namespace

const std::vector<UnitEntry>& ru_units()
{
    return built_once<std::vector<UnitEntry>, build_units>();
}

// The builder takes a row table as its argument, so it is wrapped in a lambda instead of being
// named as a template argument as for ru_units. The static inside each accessor keeps currencies
// and minor units apart, though they share that builder.
const std::vector<UnitEntry>& ru_currencies()
{
    static const BuiltOnce<std::vector<UnitEntry>> table([] { return build_currency_like(ru_currencies_rows()); });
    return table.get();
}

const std::vector<UnitEntry>& ru_minor_units()
{
    static const BuiltOnce<std::vector<UnitEntry>> table([] { return build_currency_like(ru_minor_units_rows()); });
    return table.get();
}

const std::vector<UnitEntry>& ru_minor_units_by_major()
{
    return built_once<std::vector<UnitEntry>, build_minor_by_major>();
}

const std::vector<UnitEntry>& ru_scale_words()
{
    return built_once<std::vector<UnitEntry>, build_scale_words>();
}

const LastCharIndex& ru_units_by_last_char()
{
    static const BuiltOnce<LastCharIndex> index([] { return last_char_index(ru_units()); });
    return index.get();
}

const LastCharIndex& ru_scale_words_by_last_char()
{
    static const BuiltOnce<LastCharIndex> index([] { return last_char_index(ru_scale_words()); });
    return index.get();
}

const LastCharIndex& ru_currencies_by_last_char()
{
    static const BuiltOnce<LastCharIndex> index([] { return last_char_index(ru_currencies()); });
    return index.get();
}

const LastCharIndex& ru_minor_units_by_last_char()
{
    static const BuiltOnce<LastCharIndex> index([] { return last_char_index(ru_minor_units()); });
    return index.get();
}

const EdgeCharIndex& ru_currencies_by_edge_char()
{
    static const BuiltOnce<EdgeCharIndex> index([] { return edge_char_index(ru_currencies()); });
    return index.get();
}

const EdgeCharIndex& ru_minor_units_by_major_by_edge_char()
{
    static const BuiltOnce<EdgeCharIndex> index([] { return edge_char_index(ru_minor_units_by_major()); });
    return index.get();
}

// The span refers to the list stored in the index; empty text or an unlisted character gives an
// empty span.
std::span<const UnitEntry* const> ru_last_char_candidates(const LastCharIndex& index, std::string_view text)
{
    if (text.empty())
        return {};
    const auto found = index.find(last_code_point(text));
    if (found == index.end())
        return {};
    return found->second;
}

// Merges two lists that are both sorted by table position. With positions 0 and 3 under the first
// character and 1 and 3 under the last, the visits go 0, 1, 3.
void ru_for_each_edge_candidate(const EdgeCharIndex& index, std::string_view text,
                                const std::function<bool(const UnitEntry&)>& visit)
{
    if (text.empty())
        return;
    const auto& a = listed(index.first, first_code_point(text));
    const auto& b = listed(index.last, last_code_point(text));
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() || j < b.size()) {
        const UnitEntry* next = nullptr;
        // The end-of-list tests come before the comparisons so that neither list is read past its
        // end.
        if (j == b.size() || (i < a.size() && a[i].first < b[j].first)) {
            next = a[i++].second;
        } else if (i == a.size() || b[j].first < a[i].first) {
            next = b[j++].second;
        } else {
            // Equal positions mean the same entry in both lists, so both indexes advance and it is
            // visited once.
            next = a[i].second;
            ++i;
            ++j;
        }
        if (!visit(*next))
            return;
    }
}

bool ru_key_starts_at(const EdgeCharIndex& index, std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size())
        return false;
    for (const auto& [at, e] : listed(index.first, chars[pos])) {
        const std::vector<char32_t>& key = e->key_chars;
        // The length is compared first so that std::equal does not run past the end of chars. The
        // subtraction cannot wrap, because pos was checked above.
        if (key.size() <= chars.size() - pos && std::equal(key.begin(), key.end(), chars.begin() + static_cast<std::ptrdiff_t>(pos)))
            return true;
    }
    return false;
}

const std::unordered_map<char32_t, std::vector<std::string_view>>& ru_unit_words_by_last_char()
{
    return built_once<WordsByLastChar, build_unit_words>();
}

// The set is built from the keys of all five tables, so a new key in any of them widens it without
// a change here.
bool ru_is_measure_char(char32_t c)
{
    static const BuiltOnce<std::unordered_set<char32_t>> chars(build_measure_chars);
    return chars.get().contains(c);
}

// The key must really end the text, since only its length is used for the cut. At most one space
// is removed, so a second one stays in the number. The no-break space takes two bytes in UTF-8,
// hence the 2.
std::string_view ru_number_before_key(std::string_view text, std::string_view key)
{
    std::string_view number = text.substr(0, text.size() - key.size());
    if (number.ends_with(' '))
        number.remove_suffix(1);
    else if (number.ends_with("\u00A0"))
        number.remove_suffix(2);
    return number;
}

} // namespace tavro::normaliser::ru
