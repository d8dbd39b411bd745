/*
 * Turns the embedded unit, street and place tables into the forms the readers search: lists sorted
 * longest first, indexes by first character, and sets of endings keyed by last character. The
 * lists are built first and the indexes on top of them; the unit indexes hold pointers into the
 * shared unit lists, so those lists must never change once built. The lookups return a pointer
 * into an index, or null when nothing starts with the character, while the ending tests answer yes
 * or no for the text before a given position.
 */
#include "lang/ur/measure_tables.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/ur/embedded_tables.h"
#include "lang/ur/table_options.h"
#include "lang/ur/text_match.h"

#include <algorithm>
#include <unordered_map>

namespace tavro::normaliser::ur {
namespace {

using UnitIndex = std::unordered_map<char32_t, UrUnitList>;
using WordsByChar = std::unordered_map<char32_t, std::vector<std::u32string>>;

std::vector<UrUnit> pairs_of(std::string_view text)
{
    std::vector<UrUnit> units;
    for (TsvRow& row : read_tsv_rows(text, ur_pair_options()))
        units.push_back({code_point_string(row[0]), std::move(row[1])});
    return units;
}

std::vector<std::string> words_of(std::string_view text)
{
    std::vector<std::string> words;
    // Empty words are dropped here because build_street_index takes the first character of each
    // word without a check.
    for (TsvRow& row : read_tsv_rows(text, ur_list_options()))
        if (!row[0].empty())
            words.push_back(std::move(row[0]));
    return words;
}

// Length is counted in UTF-8 bytes, not characters, and this decides the sort order: "منٹ" has
// three letters but six bytes, so it comes before the five-byte "hours".
std::size_t byte_length(const std::u32string& word)
{
    return ur_utf8(word, 0, word.size()).size();
}

void longest_first(std::vector<UrUnit>& units)
{
    // The stable sort keeps units of equal length in table order, so the order of readings does
    // not vary.
    std::stable_sort(units.begin(), units.end(),
                     [](const UrUnit& a, const UrUnit& b) { return byte_length(a.written) > byte_length(b.written); });
}

std::vector<UrUnit> build_measure_units()
{
    std::vector<UrUnit> units = pairs_of(tables::measure_units_tsv());
    // The measure reader handles "yr" itself with its own weights; left in the table, it would be
    // reported a second time.
    std::erase_if(units, [](const UrUnit& unit) { return unit.written == U"yr"; });
    longest_first(units);
    return units;
}

std::vector<UrUnit> build_time_units()
{
    std::vector<UrUnit> units = pairs_of(tables::time_units_tsv());
    // These words have no separate spoken form, so each is both written and spoken.
    for (const std::string& word : words_of(tables::time_unit_words_tsv()))
        units.push_back({code_point_string(word), word});
    longest_first(units);
    return units;
}

const std::vector<UrUnit>& time_units()
{
    return built_once<std::vector<UrUnit>, build_time_units>();
}

// Stores the address of each unit, so units must be a list that outlives the index and is never
// resized; a temporary would not do. Each entry keeps the longest-first order of the list.
UnitIndex index_of(const std::vector<UrUnit>& units)
{
    UnitIndex index;
    for (const UrUnit& unit : units)
        if (!unit.written.empty())
            index[unit.written.front()].push_back(&unit);
    return index;
}

UnitIndex build_measure_index()
{
    return index_of(ur_measure_units());
}

UnitIndex build_time_index()
{
    return index_of(time_units());
}

// Words by their last character.
struct Endings {
    WordsByChar by_last;
    // A quick refusal for ASCII characters that end no word, ahead of the hash lookup. Other
    // characters go straight to the map.
    bool ascii[128] = {};

    void add(const std::u32string& word)
    {
        if (word.empty())
            return;
        by_last[word.back()].push_back(word);
        // The bound matters: ascii has 128 entries, and the last letter of an Urdu word lies far
        // beyond them.
        if (word.back() < 128)
            ascii[word.back()] = true;
    }

    bool ends(std::span<const char32_t> chars, std::size_t end) const
    {
        // end is one past the last character, so 0 means there is nothing before it.
        if (end == 0 || end > chars.size())
            return false;
        const char32_t last = chars[end - 1];
        if (last < 128 && !ascii[last])
            return false;
        const auto found = by_last.find(last);
        if (found == by_last.end())
            return false;
        return std::any_of(found->second.begin(), found->second.end(),
                           [&](const std::u32string& word) { return ur_ends_at(chars, end, word); });
    }
};

Endings build_unit_endings()
{
    Endings endings;
    for (const UrUnit& unit : ur_measure_units())
        endings.add(unit.written);
    for (const UrUnit& unit : time_units())
        endings.add(unit.written);
    // Added by hand because build_measure_units removes it, yet a text ending in "yr" still has to
    // count as ending in a unit.
    endings.add(U"yr");
    return endings;
}

std::vector<std::u32string> street_words()
{
    std::vector<std::u32string> words;
    for (const std::string& word : words_of(tables::street_words_tsv()))
        words.push_back(code_point_string(word));
    std::stable_sort(words.begin(), words.end(), [](const std::u32string& a, const std::u32string& b) {
        return byte_length(a) > byte_length(b);
    });
    return words;
}

WordsByChar build_street_index()
{
    WordsByChar index;
    // Moving the words out is fine because street_words builds a new vector on each call;
    // build_street_endings gets its own.
    for (std::u32string& word : street_words())
        index[word.front()].push_back(std::move(word));
    return index;
}

Endings build_street_endings()
{
    Endings endings;
    for (const std::u32string& word : street_words())
        endings.add(word);
    return endings;
}

std::vector<std::string> build_place_names()
{
    std::vector<std::string> names = words_of(tables::provinces_tsv());
    // Provinces come first, then cities, with no sorting and no removal of duplicates; a name in
    // both tables appears twice, which makes no difference to the ending test.
    for (std::string& city : words_of(tables::cities_tsv()))
        names.push_back(std::move(city));
    return names;
}

Endings build_place_endings()
{
    Endings endings;
    for (const std::string& name : ur_place_names())
        endings.add(code_point_string(name));
    return endings;
}

const UrUnitList* lookup(const UnitIndex& index, char32_t c)
{
    const auto found = index.find(c);
    // The pointer leads into the map itself, so it stays good for as long as the index is kept and
    // not altered.
    return found == index.end() ? nullptr : &found->second;
}

} // namespace

const std::vector<UrUnit>& ur_measure_units()
{
    return built_once<std::vector<UrUnit>, build_measure_units>();
}

const UrUnitList* ur_unit_index_lookup(char32_t c)
{
    static const BuiltOnce<UnitIndex> index(build_measure_index);
    return lookup(index.get(), c);
}

const UrUnitList* ur_time_unit_lookup(char32_t c)
{
    static const BuiltOnce<UnitIndex> index(build_time_index);
    return lookup(index.get(), c);
}

bool ur_ends_with_unit(std::span<const char32_t> chars, std::size_t end)
{
    static const BuiltOnce<Endings> endings(build_unit_endings);
    return endings.get().ends(chars, end);
}

const std::vector<std::u32string>* ur_street_words_at(char32_t c)
{
    static const BuiltOnce<WordsByChar> index(build_street_index);
    const auto found = index.get().find(c);
    return found == index.get().end() ? nullptr : &found->second;
}

bool ur_ends_with_street_word(std::span<const char32_t> chars, std::size_t end)
{
    static const BuiltOnce<Endings> endings(build_street_endings);
    return endings.get().ends(chars, end);
}

bool ur_ends_with_place_name(std::span<const char32_t> chars, std::size_t end)
{
    static const BuiltOnce<Endings> endings(build_place_endings);
    return endings.get().ends(chars, end);
}

const std::vector<std::string>& ur_place_names()
{
    return built_once<std::vector<std::string>, build_place_names>();
}

} // namespace tavro::normaliser::ur
