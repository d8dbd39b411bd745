/*
 * Parses the embedded Kannada tables on first use and keeps the rows, together with the maps,
 * indexes and character sets derived from them, in function-local statics. rows_of is the common
 * parser; above it sit one cache per table text, one cache for the tables addressed by KnTable,
 * and one for the date and time maps. Callers receive views, pointers and references into these
 * caches, so the cached data must stay unchanged once built. Some builders call others, as the
 * continuation characters do with the month, unit and currency rows, so a new dependency must not
 * form a circle.
 */
#include "lang/kn/tables.h"

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/kn/embedded_tables.h"
#include "lang/kn/graph_utils.h"
#include "tables/roman_numeral_tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>
#include <map>
#include <unordered_map>

namespace tavro::normaliser::kn {
namespace {

using TableText = std::string_view (*)();

// First row wins, "#" comment lines, "\#" for a written "#", a row without
// a tab spoken as written, the second column of a row of three.
constexpr TsvOptions lookup_options{TsvOptions::Comments::hash, true, TsvOptions::WithoutTab::spoken_as_written,
                                    TsvOptions::Duplicates::all, 0};

// Both columns can be taken unchecked because the options let a row without a tab stand for its
// own spoken form. The strings are moved out, as the parsed rows are temporary.
std::vector<KnRow> rows_of(std::string_view text)
{
    std::vector<KnRow> rows;
    for (TsvRow& row : read_tsv_rows(text, lookup_options))
        rows.push_back({std::move(row[0]), std::move(row[1])});
    return rows;
}

// The text function is a template argument, so each table gets its own static and is parsed on the
// first call for that table only.
template <TableText text>
const std::vector<KnRow>& rows()
{
    // The plus turns the lambda into a plain function pointer, which works only while it captures
    // nothing; the text comes in through the template argument.
    static const BuiltOnce<std::vector<KnRow>> table(+[] { return rows_of(text()); });
    return table.get();
}

// Keeps the written column alone, in file order, for keyword lists that readers try from the top.
template <TableText text>
const std::vector<std::string>& words()
{
    static const BuiltOnce<std::vector<std::string>> table(+[] {
        std::vector<std::string> out;
        for (KnRow& row : rows_of(text()))
            out.push_back(std::move(row.written));
        return out;
    });
    return table.get();
}

// The positions must follow the enumerators of KnTable, which are cast to indexes here:
// KnTable::ordinals is 10, so ordinals_tsv stands eleventh. A forgotten entry would still compile
// but leave a null function pointer at the end, called when the tables are built.
constexpr std::array<TableText, static_cast<std::size_t>(KnTable::count)> lookup_texts{
    tables::roman_cardinals_tsv, tables::roman_ordinals_tsv, tables::letter_words_tsv,
    tables::symbol_words_tsv,    tables::subscript_digits_tsv, tables::protocol_words_tsv,
    tables::slash_fractions_tsv, tables::per_units_tsv,     tables::power_words_tsv,
    tables::minor_currencies_tsv, tables::ordinals_tsv,     tables::symbol_kinds_tsv,
    tables::abbreviations_tsv,
};

// Both arrays share one index. The rows keep duplicates and file order for scans, the maps only
// the first spoken form of each key.
struct LookupTables {
    std::array<std::vector<KnRow>, lookup_texts.size()> rows;
    std::array<TextMap, lookup_texts.size()> maps;
};

// The first row of a written form wins, as a scan from the top would find.
TextMap first_wins(const std::vector<KnRow>& rows)
{
    // emplace leaves an existing key alone, which is what makes the first row win; assigning
    // through [] would let the last one win.
    TextMap map;
    map.reserve(rows.size());
    for (const KnRow& row : rows)
        map.emplace(row.written, row.spoken);
    return map;
}

// The first question to any of these tables builds them all, so later look-ups cost one hash
// search.
const LookupTables& lookup_tables()
{
    static const BuiltOnce<LookupTables> tables(+[] {
        LookupTables out;
        for (std::size_t t = 0; t < lookup_texts.size(); ++t) {
            out.rows[t] = rows_of(lookup_texts[t]());
            out.maps[t] = first_wins(out.rows[t]);
        }
        return out;
    });
    return tables.get();
}

// A missing key gives nullopt, while a row with an empty spoken column gives an empty view, so the
// two can be told apart.
std::optional<std::string_view> find(const TextMap& map, std::string_view key)
{
    const auto it = map.find(key);
    return it == map.end() ? std::nullopt : std::optional<std::string_view>(it->second);
}

struct DateMaps {
    std::array<TextMap, 6> maps;
};

// The slots follow the order of KnDateMap, whose values index this array.
const DateMaps& date_maps()
{
    static const BuiltOnce<DateMaps> maps(+[] {
        DateMaps out;
        out.maps[0] = first_wins(rows<tables::month_numbers_tsv>());
        out.maps[1] = first_wins(rows<tables::month_names_tsv>());
        out.maps[2] = first_wins(rows<tables::eras_tsv>());
        out.maps[3] = first_wins(rows<tables::hours_tsv>());
        out.maps[4] = first_wins(rows<tables::minutes_tsv>());
        // Seconds have no table of their own and answer exactly as minutes do.
        out.maps[5] = out.maps[4];
        return out;
    });
    return maps.get();
}

// std::unique drops only neighbouring equals, so the sort must come first; the order is also what
// the binary search in kn_in_chars relies on.
std::vector<char32_t> sorted_unique(std::vector<char32_t> chars)
{
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

// The first character of every space-separated word of the rows' written forms.
void add_word_starts(std::vector<char32_t>& out, const std::vector<KnRow>& table)
{
    for (const KnRow& row : table) {
        bool word_start = true;
        for (std::size_t i = 0, length = 0; i < row.written.size(); i += length) {
            const char32_t c = decode_at(row.written, i, length);
            if (word_start && c != ' ')
                out.push_back(c);
            // A space keeps the flag set through a run of spaces, so "ab  cd" yields 'a' and 'c'
            // and no space.
            word_start = c == ' ';
        }
    }
}

} // namespace

// The index is not range-checked: KnTable::count is a size, not a table, and must not be passed.
std::optional<std::string_view> kn_tsv_lookup(KnTable table, std::string_view key)
{
    return find(lookup_tables().maps[static_cast<std::size_t>(table)], key);
}

const std::vector<KnRow>& kn_table_rows(KnTable table) { return lookup_tables().rows[static_cast<std::size_t>(table)]; }

std::optional<std::string_view> kn_datetime_maps(KnDateMap map, std::string_view key)
{
    return find(date_maps().maps[static_cast<std::size_t>(map)], key);
}

std::optional<std::string_view> kn_lookup_clock_part(std::string_view digits, KnDateMap map)
{
    // Counted in characters, since a Kannada digit takes three bytes in UTF-8: two of them are six
    // bytes but still a valid clock part.
    const std::size_t count = code_point_count(digits);
    if (count < 1 || count > 2)
        return std::nullopt;
    const auto ascii = kn_ascii_digits(digits);
    if (!ascii)
        return std::nullopt;
    return kn_datetime_maps(map, *ascii);
}

std::optional<std::string_view> kn_ordinal_word(std::uint32_t n)
{
    return kn_tsv_lookup(KnTable::ordinals, std::to_string(n));
}

// Slots are filled by number, so "+20" and "20" both land in slot 20 and a later row replaces an
// earlier one. A number without a row gives an empty view, as does a value of 100 or more.
std::string_view kn_tens_word(std::uint32_t value)
{
    static const BuiltOnce<std::array<std::string, 100>> tens(+[] {
        std::array<std::string, 100> out;
        for (const KnRow& row : rows<tables::tens_words_tsv>()) {
            std::string_view written = row.written;
            if (written.starts_with('+'))
                written.remove_prefix(1);
            // Only one or two ASCII digits pass, which keeps the index below 100 and std::stoi
            // from throwing. Other rows are skipped.
            if (written.empty() || written.size() > 2 ||
                !std::all_of(written.begin(), written.end(), is_ascii_digit))
                continue;
            out[static_cast<std::size_t>(std::stoi(std::string(written)))] = row.spoken;
        }
        return out;
    });
    return value < 100 ? std::string_view(tens.get()[value]) : std::string_view();
}

const std::vector<KnRow>& kn_unit_rows() { return rows<tables::units_tsv>(); }
const std::vector<KnRow>& kn_compound_unit_rows() { return rows<tables::compound_units_tsv>(); }

// Filing units under their last character lets a caller that looks at the end of a chunk test only
// the units that could match there: "km" is found under 'm'. The entries are views into the cached
// unit rows.
const std::vector<UnitEntry>* kn_unit_index(char32_t last)
{
    using Index = std::unordered_map<char32_t, std::vector<UnitEntry>>;
    static const BuiltOnce<Index> index(+[] {
        Index out;
        // The nesting fixes the order within a bucket. If "km" were a unit and "km/m" a rate, the
        // bucket of 'm' would hold km, km/m, then km and km/m again with one_only set.
        for (const bool one_only : {false, true})
            for (const bool compound : {false, true})
                for (const KnRow& row : compound ? kn_compound_unit_rows() : kn_unit_rows())
                    if (!row.written.empty())
                        out[last_code_point(row.written)].push_back({row.written, row.spoken, compound, one_only});
        return out;
    });
    // Null means that no unit ends in this character. Otherwise the pointer stays valid, as the
    // index is not touched after it is built.
    const auto it = index.get().find(last);
    return it == index.get().end() ? nullptr : &it->second;
}

namespace {
using QuantityIndex = std::unordered_map<char32_t, ScaleWords>;
// Kept apart from kn_quantity_index so that the key count below reads the same index.
const QuantityIndex& quantity_index()
{
    static const BuiltOnce<QuantityIndex> index(+[] {
        QuantityIndex out;
        for (const KnRow& row : rows<tables::scale_words_tsv>())
            if (!row.written.empty())
                out[last_code_point(row.written)].push_back({row.written, row.spoken});
        return out;
    });
    return index.get();
}
} // namespace

const ScaleWords* kn_quantity_index(char32_t last)
{
    const auto it = quantity_index().find(last);
    return it == quantity_index().end() ? nullptr : &it->second;
}

// Counts distinct last characters, not scale words: three words with the same ending count once.
std::size_t kn_quantity_index_keys() { return quantity_index().size(); }

const std::vector<KnRow>& kn_currency_rows() { return rows<tables::currencies_tsv>(); }

// With these two sets a caller can rule out a currency at either edge of a text through
// kn_in_chars before it compares whole written forms.
const CurrencyEdges& kn_currency_edges()
{
    static const BuiltOnce<CurrencyEdges> edges(+[] {
        CurrencyEdges out;
        for (const KnRow& row : kn_currency_rows())
            if (!row.written.empty()) {
                out.first.push_back(first_code_point(row.written));
                out.last.push_back(last_code_point(row.written));
            }
        out.first = sorted_unique(std::move(out.first));
        out.last = sorted_unique(std::move(out.last));
        return out;
    });
    return edges.get();
}

// The vector must be sorted, as the results of sorted_unique are; on an unsorted one the search
// may miss characters that are there.
bool kn_in_chars(const std::vector<char32_t>& sorted, char32_t c) { return std::binary_search(sorted.begin(), sorted.end(), c); }

const std::vector<KnRow>& kn_month_name_rows() { return rows<tables::month_names_tsv>(); }

// Takes the first character of the whole name only, unlike kn_continuation_chars, which takes the
// start of every word in it.
const std::vector<char32_t>& kn_month_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out;
        for (const KnRow& row : kn_month_name_rows())
            if (!row.written.empty())
                out.push_back(first_code_point(row.written));
        return sorted_unique(std::move(out));
    });
    return chars.get();
}

// Gathers the characters with which a further word of a longer written form can begin. A table
// whose forms may follow a space has to be added here too, or its words will be absent from the
// set.
const std::vector<char32_t>& kn_continuation_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out;
        add_word_starts(out, kn_month_name_rows());
        add_word_starts(out, rows<tables::eras_tsv>());
        add_word_starts(out, rows<tables::scale_words_tsv>());
        add_word_starts(out, kn_currency_rows());
        add_word_starts(out, kn_unit_rows());
        add_word_starts(out, kn_compound_unit_rows());
        add_word_starts(out, rows<tables::card_words_tsv>());
        add_word_starts(out, rows<tables::pin_words_tsv>());
        // Single characters that join the table words: some Latin letters, dashes, the slash and
        // the vulgar fractions. The U prefix makes each one a single char32_t, so a fraction is
        // added whole and not byte by byte.
        for (const char32_t c : std::u32string_view(U"aApPUGIE-\u2013\u2014/½¼¾⅓⅔⅕⅖⅗⅘⅙⅚⅛⅜⅝⅞⅒"))
            out.push_back(c);
        return sorted_unique(std::move(out));
    });
    return chars.get();
}

const std::vector<std::string>& kn_roman_context_words() { return words<tables::roman_context_words_tsv>(); }

bool kn_is_roman_context_word(std::string_view word) { return kn_numbered_context_words().contains(word); }

const std::vector<std::string>& kn_card_words() { return words<tables::card_words_tsv>(); }
const std::vector<std::string>& kn_pin_words() { return words<tables::pin_words_tsv>(); }

// Answers for single words, not whole keywords: a keyword "ab cd" makes both "ab" and "cd" true,
// while "ab cd" itself is not in the set.
bool kn_card_pin_words(std::string_view word)
{
    static const BuiltOnce<TextSet> set(+[] {
        TextSet out;
        for (const auto* list : {&kn_card_words(), &kn_pin_words()})
            for (const std::string& line : *list)
                for (std::size_t start = 0; start <= line.size();) {
                    // With no further space the minimum turns npos into the line's end. For "ab
                    // cd" the cuts are 0 to 2 and 3 to 5; start then becomes 6, past the size of
                    // 5, and the loop ends.
                    const std::size_t space = std::min(line.find(' ', start), line.size());
                    // Doubled, leading or trailing spaces would otherwise put an empty word into
                    // the set.
                    if (space > start)
                        out.insert(std::string_view(line).substr(start, space - start));
                    start = space + 1;
                }
        return out;
    });
    return set.get().contains(word);
}

// Includes the space itself when a keyword has several words.
const std::vector<char32_t>& kn_card_pin_chars()
{
    static const BuiltOnce<std::vector<char32_t>> chars(+[] {
        std::vector<char32_t> out;
        for (const auto* list : {&kn_card_words(), &kn_pin_words()})
            for (const std::string& line : *list)
                for (const char32_t c : to_code_points(line))
                    out.push_back(c);
        return sorted_unique(std::move(out));
    });
    return chars.get();
}

// Scans the rows on every call, as the answer is not cached.
bool kn_abbreviation_has_space()
{
    const auto& rows = kn_table_rows(KnTable::abbreviations);
    return std::any_of(rows.begin(), rows.end(), [](const KnRow& row) { return row.written.find(' ') != std::string::npos; });
}

const std::vector<KnownWord>* kn_known_word_index(char32_t first)
{
    using Index = std::unordered_map<char32_t, std::vector<KnownWord>>;
    static const BuiltOnce<Index> index(+[] {
        Index out;
        // The emptiness test is what makes chars.front() valid; it also drops a row whose written
        // form begins with a space.
        const auto add = [&out](std::string_view word, bool needs_space) {
            if (!word.empty()) {
                std::u32string chars;
                for (const char32_t c : to_code_points(word))
                    chars.push_back(c);
                // The object expression is evaluated before the arguments, so the key is read
                // before chars is moved away.
                out[chars.front()].push_back({std::move(chars), needs_space});
            }
        };
        for (const KnRow& row : kn_table_rows(KnTable::abbreviations)) {
            // Only the part before the first space is filed, because that is what a chunk starts
            // with: "ab cd" gives "ab" with needs_space set, a plain "ab" gives it unset. Without
            // a space, npos makes substr take the whole form.
            const std::size_t space = row.written.find(' ');
            add(std::string_view(row.written).substr(0, space), space != std::string::npos);
        }
        // Month names and Roman context words always need a space, since they matter here only
        // with something after them.
        for (const KnRow& row : kn_month_name_rows())
            add(row.written, true);
        for (const std::string& word : kn_roman_context_words())
            add(word, true);
        return out;
    });
    const auto it = index.get().find(first);
    return it == index.get().end() ? nullptr : &it->second;
}

} // namespace tavro::normaliser::kn
