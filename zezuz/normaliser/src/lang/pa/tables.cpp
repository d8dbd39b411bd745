/*
 * Turns embedded table texts into lookups: maps from written to spoken forms, direct slots for
 * keys of one or two digits, prefix sets for texts still being read, and magnitude words grouped
 * by last character. A word lookup first tries the shared registry of listed tables, then a
 * per-thread cache that parses other texts on first use. Both are keyed by where a text lies in
 * memory, not by what it says. Spoken forms come back as views into the table text, which must
 * therefore outlive them.
 */
#include "lang/pa/tables.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/pa/embedded_tables.h"
#include "lang/pa/graph_utils.h"
#include "lang/pa/table_lines.h"
#include "text/utf8.h"
#include "text_scratch.h"

#include <map>
#include <unordered_map>

namespace tavro::normaliser::pa {
namespace table {
std::string_view abbreviations() { return tables::abbreviations_tsv(); }
std::string_view roman_numerals() { return tables::roman_numerals_tsv(); }
std::string_view roman_ordinals() { return tables::roman_ordinals_tsv(); }
std::string_view ordinal_suffixes() { return tables::ordinal_suffixes_tsv(); }
std::string_view ordinals() { return tables::ordinals_tsv(); }
std::string_view latin_letters() { return tables::latin_letters_tsv(); }
std::string_view powers() { return tables::powers_tsv(); }
std::string_view symbols() { return tables::symbols_tsv(); }
std::string_view gurmukhi_chars() { return tables::gurmukhi_chars_tsv(); }
std::string_view domain_endings() { return tables::domain_endings_tsv(); }
std::string_view file_extensions() { return tables::file_extensions_tsv(); }
std::string_view electronic_symbols() { return tables::electronic_symbols_tsv(); }
std::string_view subscript_digits() { return tables::subscript_digits_tsv(); }
std::string_view url_prefixes() { return tables::url_prefixes_tsv(); }
std::string_view day_numbers() { return tables::day_numbers_tsv(); }
std::string_view day_words() { return tables::day_words_tsv(); }
std::string_view month_numbers() { return tables::month_numbers_tsv(); }
std::string_view month_names() { return tables::month_names_tsv(); }
std::string_view month_abbreviations() { return tables::month_abbreviations_tsv(); }
std::string_view hours() { return tables::hours_tsv(); }
std::string_view minutes() { return tables::minutes_tsv(); }
std::string_view minor_currencies() { return tables::minor_currencies_tsv(); }
std::string_view fractions() { return tables::fractions_tsv(); }
std::string_view next_numbers() { return tables::next_numbers_tsv(); }
} // namespace table

namespace {

using WordMap = std::unordered_map<std::string_view, std::string_view>;

// Compares address and length only: equal text at another address counts as another table. The
// defaulted comparison gives the order that std::map needs.
struct TextIdentity {
    const char* data;
    std::size_t size;
    auto operator<=>(const TextIdentity&) const = default;
};

TextIdentity identity_of(std::string_view text)
{
    return {text.data(), text.size()};
}

WordMap parse_map(std::string_view text)
{
    WordMap map;
    // emplace keeps the first line of a repeated written form, so line order in a table decides
    // which spoken form wins.
    pa_for_each_line(text, [&](const PaTableLine& line) { map.emplace(line.written, line.spoken); });
    return map;
}

std::map<TextIdentity, WordMap> build_registry()
{
    std::map<TextIdentity, WordMap> registry;
    for (std::string_view text : pa_registry_texts())
        registry[identity_of(text)] = parse_map(text);
    return registry;
}

const std::map<TextIdentity, WordMap>& registry()
{
    return built_once<std::map<TextIdentity, WordMap>, build_registry>();
}

// Entries stay once added, so a text looked up through the cache must keep its address and
// content; a reused buffer would be answered from the old map.
struct TableCache {
    std::map<TextIdentity, WordMap> maps;
};

std::optional<std::string_view> value_of(const WordMap& map, std::string_view key)
{
    const auto it = map.find(key);
    if (it == map.end())
        return std::nullopt;
    return it->second;
}

// Copies the entries into groups that keep table order. Empty written forms are left out because
// they have no last character to group by.
std::map<char32_t, std::vector<AffixEntry>> build_magnitudes_by_last()
{
    std::map<char32_t, std::vector<AffixEntry>> by_last;
    for (const AffixEntry& entry : pa_magnitude_table().entries)
        if (!entry.written.empty())
            by_last[pa_last_char(entry.written)].push_back(entry);
    return by_last;
}

// Keeps the two digit scripts apart: ASCII 5 gives 5, while Gurmukhi ੫ gives 15.
unsigned class_value(char32_t c)
{
    return pa_is_gurmukhi_digit(c) ? pa_digit(c) + 10 : pa_digit(c);
}

} // namespace

std::vector<std::string_view> pa_registry_texts()
{
    // A table left out of this list still answers through pa_lookup_word, but is then parsed again
    // in each thread that asks for it.
    return {table::abbreviations(),      table::roman_numerals(),  table::roman_ordinals(),
            table::ordinal_suffixes(),   table::ordinals(),        table::latin_letters(),
            table::powers(),             table::symbols(),         table::gurmukhi_chars(),
            table::domain_endings(),     table::file_extensions(), table::electronic_symbols(),
            table::subscript_digits(),   table::url_prefixes(),    table::day_numbers(),
            table::day_words(),          table::month_numbers(),   table::month_names(),
            table::month_abbreviations(), table::hours(),          table::minutes(),
            table::minutes(),            table::minor_currencies(), table::fractions(),
            table::next_numbers()};
}

std::optional<std::string_view> pa_lookup_word(std::string_view table_text, std::string_view key)
{
    const auto& maps = registry();
    const auto held = maps.find(identity_of(table_text));
    // A listed table settles the answer even when the key is missing, so a miss does not fall
    // through to the cache.
    if (held != maps.end())
        return value_of(held->second, key);
    auto cache = PerThreadSlot<Exclusive<TableCache>>::get().borrow();
    auto [it, added] = cache->maps.try_emplace(identity_of(table_text));
    if (added)
        it->second = parse_map(table_text);
    // The view points into the table text, not into the map, so it stays valid after the borrowed
    // cache is released.
    return value_of(it->second, key);
}

std::optional<std::size_t> pa_small_number_key(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    if (chars.empty() || chars.size() > 2 || !pa_is_digit(chars[0]) || (chars.size() == 2 && !pa_is_digit(chars[1])))
        return std::nullopt;
    // Each first digit owns 21 slots: one for standing alone and 20 for a second digit. So "5"
    // gives 105, "05" gives 6, "12" gives 24 and "੧੨" gives 244; the highest slot is 419.
    return 21 * class_value(chars[0]) + (chars.size() == 2 ? class_value(chars[1]) + 1 : 0);
}

SmallNumberTable pa_build_small_number_table(std::string_view table_text)
{
    SmallNumberTable built;
    built.text = table_text;
    pa_for_each_line(table_text, [&](const PaTableLine& line) {
        // The first line wins, as in the word maps. Longer or non-digit keys get no slot and are
        // reached through the kept text.
        if (const auto slot = pa_small_number_key(line.written); slot && !built.slots[*slot])
            built.slots[*slot] = line.spoken;
    });
    return built;
}

std::optional<std::string_view> pa_small_number_lookup(const SmallNumberTable& table, std::string_view key)
{
    // A key of one or two digits is settled by its slot, even an empty one; only other keys go to
    // the word map.
    if (const auto slot = pa_small_number_key(key))
        return table.slots[*slot];
    return pa_lookup_word(table.text, key);
}

PrefixKeySets pa_build_prefix_key_sets(std::initializer_list<std::string_view> table_texts)
{
    PrefixKeySets sets;
    for (std::string_view text : table_texts)
        pa_for_each_line(text, [&](const PaTableLine& line) {
            if (!line.has_tab)
                return;
            const std::string_view key = line.written;
            sets.keys.insert(key);
            // Cuts only where a character ends, so no prefix holds half a UTF-8 sequence; the last
            // cut adds the whole key.
            for (std::size_t at = 1; at <= key.size(); ++at)
                if (at == key.size() || !is_continuation_byte(key[at]))
                    sets.prefixes.insert(key.substr(0, at));
        });
    return sets;
}

// Accepts a text that can still grow into a key or that already starts with a whole one. With the
// key "ab", "a" matches as a prefix and "abc" through the key at its start, while "ac" fails.
bool pa_prefix_key_match(const PrefixKeySets& sets, std::string_view text)
{
    if (text.empty())
        return true;
    if (!sets.prefixes.empty() && sets.prefixes.contains(text))
        return true;
    if (code_point_count(text) == 1)
        return false;
    for (std::size_t at = 1; at < text.size(); ++at)
        if (!is_continuation_byte(text[at]) && sets.keys.contains(text.substr(0, at)))
            return true;
    return false;
}

// Narrows the candidates by the character that ends at byte offset at; callers must still compare
// the whole word. The reference stays valid because both the groups and the empty list are static.
const std::vector<AffixEntry>& pa_magnitudes_ending_at(std::string_view text, std::size_t at)
{
    static const std::vector<AffixEntry> none;
    static const BuiltOnce<std::map<char32_t, std::vector<AffixEntry>>> by_last(build_magnitudes_by_last);
    if (at == 0)
        return none;
    const auto& map = by_last.get();
    const auto it = map.find(pa_last_char(text.substr(0, at)));
    return it == map.end() ? none : it->second;
}

} // namespace tavro::normaliser::pa
