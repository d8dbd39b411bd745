/*
 * Serves the word tables of the language, each read from embedded tab-separated text and kept
 * after its first use. rows_of parses the text, pairs_of, map_of and words_of shape the rows, and
 * the accessors return the finished table by reference. The character tests at the end are built
 * from those same tables. Some builders call other accessors, so no table may come to depend on
 * itself through them.
 */
#include "lang/tl/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/tl/embedded_tables.h"
#include "text/ascii.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <unordered_set>

namespace tavro::normaliser::tl {
namespace {

const TsvOptions first_wins{TsvOptions::Comments::hash, true, TsvOptions::WithoutTab::spoken_as_written,
                            TsvOptions::Duplicates::first, 0};

// Each table is its own instantiation with its own static, so a text is parsed once however many
// shapes are made of it.
template <std::string_view (*Text)()>
const std::vector<TsvRow>& rows_of()
{
    static const BuiltOnce<std::vector<TsvRow>> rows([] { return read_tsv_rows(Text(), first_wins); });
    return rows.get();
}

// Rows keyed by two columns, where the first repeats.
const std::vector<TsvRow>& fraction_word_rows()
{
    static const BuiltOnce<std::vector<TsvRow>> rows([] {
        TsvOptions options = first_wins;
        options.duplicates = TsvOptions::Duplicates::all;
        return read_tsv_rows(tables::fraction_words_tsv(), options);
    });
    return rows.get();
}

template <std::string_view (*Text)()>
WordPairs pairs_of()
{
    WordPairs pairs;
    // A row with one column stands for itself, as written and as spoken.
    for (const TsvRow& row : rows_of<Text>())
        pairs.emplace_back(row[0], row.size() > 1 ? row[1] : row[0]);
    return pairs;
}

template <std::string_view (*Text)()>
WordMap map_of()
{
    WordMap map;
    // pairs_of returns a fresh copy, so its strings can be moved out; emplace keeps the first
    // entry for a key.
    for (auto& [written, spoken] : pairs_of<Text>())
        map.emplace(std::move(written), std::move(spoken));
    return map;
}

template <std::string_view (*Text)()>
std::vector<std::string> words_of()
{
    std::vector<std::string> words;
    for (const TsvRow& row : rows_of<Text>())
        words.push_back(row[0]);
    return words;
}

// A set of characters: flags for ASCII, a hash set for the rest.
struct CharSet {
    bool ascii[128] = {};
    std::unordered_set<char32_t> others;

    void add(char32_t c)
    {
        if (c < 128)
            ascii[c] = true;
        else
            others.insert(c);
    }
    // Code points from 128 on must not index ascii, which has 128 flags.
    bool contains(char32_t c) const { return c < 128 ? ascii[c] : others.count(c) != 0; }
};

} // namespace

const WordMap& tl_whitelist()
{
    return built_once<WordMap, map_of<tables::whitelist_tsv>>();
}

const WordMap& tl_measure_units()
{
    return built_once<WordMap, map_of<tables::measure_units_tsv>>();
}

const WordMap& tl_rate_units()
{
    return built_once<WordMap, map_of<tables::rate_units_tsv>>();
}

const WordPairs& tl_quantity_words()
{
    // split_quantity takes the first suffix that fits, so the order of the rows counts and has to
    // survive; pairs keep it.
    return built_once<WordPairs, pairs_of<tables::quantity_words_tsv>>();
}

const WordPairs& tl_currencies()
{
    return built_once<WordPairs, pairs_of<tables::currencies_tsv>>();
}

const WordPairs& tl_domain_endings()
{
    return built_once<WordPairs, pairs_of<tables::domain_endings_tsv>>();
}

const WordMap& tl_address_symbols()
{
    return built_once<WordMap, map_of<tables::address_symbols_tsv>>();
}

const WordMap& tl_time_zones()
{
    return built_once<WordMap, map_of<tables::time_zones_tsv>>();
}

const WordMap& tl_month_numbers()
{
    return built_once<WordMap, map_of<tables::month_numbers_tsv>>();
}

const WordMap& tl_month_names()
{
    static const BuiltOnce<WordMap> map([] {
        WordMap names = map_of<tables::month_names_tsv>();
        // Full names go in first and emplace never overwrites, so an abbreviation spelt like a
        // full name leaves that entry alone.
        for (const auto& [written, name] : tl_month_abbreviations())
            names.emplace(written, name);
        return names;
    });
    return map.get();
}

const WordMap& tl_month_abbreviations()
{
    return built_once<WordMap, map_of<tables::month_abbreviations_tsv>>();
}

const std::vector<std::string>& tl_section_words()
{
    return built_once<std::vector<std::string>, words_of<tables::section_words_tsv>>();
}

const std::vector<std::string>& tl_regnal_names()
{
    return built_once<std::vector<std::string>, words_of<tables::regnal_names_tsv>>();
}

std::string_view tl_fraction_word(std::string_view numerator, std::string_view denominator)
{
    // Compares the texts as written, so "01" does not match "1". An empty view means no row fits.
    for (const TsvRow& row : fraction_word_rows())
        if (row.size() == 3 && row[0] == numerator && row[1] == denominator)
            return row[2];
    return {};
}

bool tl_is_joining_word(std::string_view word)
{
    static const BuiltOnce<std::unordered_set<std::string>> words([] {
        const std::vector<std::string> list = words_of<tables::joining_words_tsv>();
        return std::unordered_set<std::string>(list.begin(), list.end());
    });
    // Only the asked word is lowered, so table rows must be in small letters to match.
    return words.get().count(ascii_lower(word)) != 0;
}

bool tl_is_whitelist_initial(char32_t c)
{
    static const BuiltOnce<CharSet> initials([] {
        CharSet set;
        for (const auto& [written, spoken] : tl_whitelist())
            set.add(first_code_point(written));
        // These are the first characters of number_abbreviations in names.cpp; a new row there
        // with another initial must be added here too.
        for (const char32_t c : std::u32string_view(U"NnBb§©"))
            set.add(c);
        return set;
    });
    return initials.get().contains(c);
}

bool tl_is_unit_end(char32_t c)
{
    static const BuiltOnce<CharSet> ends([] {
        CharSet set;
        // Pointers keep the list from copying both maps.
        for (const WordMap* map : {&tl_measure_units(), &tl_rate_units()})
            for (const auto& [written, spoken] : *map)
                set.add(last_code_point(written));
        return set;
    });
    return ends.get().contains(c);
}

bool tl_is_quantity_end(char32_t c)
{
    static const BuiltOnce<CharSet> ends([] {
        CharSet set;
        for (const auto& [suffix, word] : tl_quantity_words())
            set.add(last_code_point(suffix));
        return set;
    });
    return ends.get().contains(c);
}

bool tl_is_quantity_key_char(char32_t c)
{
    static const BuiltOnce<CharSet> chars([] {
        CharSet set;
        // Goes byte by byte; the cast keeps bytes above 127 from turning negative and then into
        // huge code points.
        for (const auto& [suffix, word] : tl_quantity_words())
            for (const char byte : suffix)
                set.add(static_cast<unsigned char>(byte));
        return set;
    });
    // Bytes of longer UTF-8 characters would also enter the set, as if they were code points;
    // without the bound, U+00C2 could match a mere lead byte.
    return c < 128 && chars.get().contains(c);
}

} // namespace tavro::normaliser::tl
