/*
 * Turns the embedded table texts into rows, counted nouns and sign indexes, and answers
 * exact-match lookups in them. Data moves in layers: a text is parsed into rows, the currency and
 * unit rows become CountedNoun values, and an index maps each written sign to its noun. Each layer
 * is a function-local static built on first use, and its builder asks for the layer below, so
 * callers need no set-up order. Lookups hand out pointers and views into these tables, not copies.
 */
#include "lang/uk/tables.h"

#include "built_once.h"
#include "lang/uk/embedded_tables.h"

#include <charconv>
#include <unordered_map>

namespace tavro::normaliser::uk {
namespace {

// Every accessor below holds its value once built: BuiltOnce synchronises
// on every call, and the readers ask for their tables at every span end.
template <std::string_view (*Text)()>
const Rows& rows_of()
{
    // Each Text function gets its own pair of statics, so every caller naming the same table
    // shares one set of rows.
    static const BuiltOnce<Rows> rows([] { return read_tsv_rows(Text()); });
    static const Rows& held = rows.get();
    return held;
}

// Cuts at single spaces and drops empty pieces, so leading, trailing or doubled spaces yield no
// empty sign. For "a  b" the pieces are "a" and "b".
std::vector<std::string> split_spaces(std::string_view text)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    // The last piece has no space after it: stop is then text.size(), and start moves one past it,
    // which ends the loop. With "<" in place of "<=" the result would be the same, as an empty
    // tail adds nothing.
    while (start <= text.size()) {
        const std::size_t space = text.find(' ', start);
        const std::size_t stop = space == std::string_view::npos ? text.size() : space;
        if (stop > start)
            out.emplace_back(text.substr(start, stop - start));
        start = stop + 1;
    }
    return out;
}

// Rows of signs, three forms, optionally a rank, and a gender letter.
std::vector<CountedNoun> counted_nouns(const Rows& rows, bool ranked)
{
    // The gender letter is in the last column, index 5 with a rank and 4 without, so the expected
    // width depends on ranked. A row of another width is left out whole, which keeps the fixed
    // column indexes below within bounds.
    std::vector<CountedNoun> out;
    const std::size_t columns = ranked ? 6 : 5;
    for (const TsvRow& row : rows) {
        if (row.size() != columns)
            continue;
        CountedNoun noun{split_spaces(row[0]), row[1], row[2], row[3], 0, row[columns - 1] == "f"};
        // The rank stays at the 0 set above when the column does not start with a number, as
        // from_chars leaves its target alone on failure.
        if (ranked)
            std::from_chars(row[4].data(), row[4].data() + row[4].size(), noun.rank);
        out.push_back(std::move(noun));
    }
    return out;
}

using SymbolIndex = std::unordered_map<std::string_view, const CountedNoun*>;

// Keys view the nouns' own strings and values point at the nouns, so the vector must outlive the
// index and must not change after this. emplace keeps an existing key: a sign listed by two nouns
// belongs to the earlier row.
SymbolIndex symbol_index(const std::vector<CountedNoun>& nouns)
{
    SymbolIndex index;
    for (const CountedNoun& noun : nouns)
        for (const std::string& symbol : noun.symbols)
            index.emplace(symbol, &noun);
    return index;
}

const CountedNoun* find_symbol(const SymbolIndex& index, std::string_view text)
{
    const auto found = index.find(text);
    return found == index.end() ? nullptr : found->second;
}

} // namespace

// The accessors check no row widths, so a reader that takes a later column has to test the row's
// size first, as uk_lookup does.
const Rows& uk_number_word_rows() { return rows_of<tables::number_words_tsv>(); }
const Rows& uk_scale_word_rows() { return rows_of<tables::scale_words_tsv>(); }
const Rows& uk_ordinal_word_rows() { return rows_of<tables::ordinal_words_tsv>(); }
const Rows& uk_whitelist_rows() { return rows_of<tables::whitelist_tsv>(); }
const Rows& uk_title_rows() { return rows_of<tables::titles_tsv>(); }
const Rows& uk_number_sign_rows() { return rows_of<tables::number_signs_tsv>(); }
const Rows& uk_symbol_name_rows() { return rows_of<tables::symbol_names_tsv>(); }
const Rows& uk_top_level_word_rows() { return rows_of<tables::top_level_words_tsv>(); }
const Rows& uk_url_prefix_rows() { return rows_of<tables::url_prefixes_tsv>(); }
const Rows& uk_vulgar_fraction_rows() { return rows_of<tables::vulgar_fractions_tsv>(); }
const Rows& uk_denominator_rows() { return rows_of<tables::denominators_tsv>(); }
const Rows& uk_month_rows() { return rows_of<tables::months_tsv>(); }
const Rows& uk_era_rows() { return rows_of<tables::eras_tsv>(); }
const Rows& uk_time_zone_rows() { return rows_of<tables::time_zones_tsv>(); }
const Rows& uk_decimal_place_rows() { return rows_of<tables::decimal_places_tsv>(); }
const Rows& uk_decimal_quantity_rows() { return rows_of<tables::decimal_quantity_words_tsv>(); }
const Rows& uk_roman_head_word_rows() { return rows_of<tables::roman_head_words_tsv>(); }
const Rows& uk_century_word_rows() { return rows_of<tables::century_words_tsv>(); }
const Rows& uk_roman_lookalike_rows() { return rows_of<tables::roman_lookalikes_tsv>(); }
const Rows& uk_decade_rows() { return rows_of<tables::decades_tsv>(); }
const Rows& uk_ordinal_ending_rows() { return rows_of<tables::ordinal_endings_tsv>(); }
const Rows& uk_scale_abbreviation_rows() { return rows_of<tables::scale_abbreviations_tsv>(); }
const Rows& uk_power_base_rows() { return rows_of<tables::power_bases_tsv>(); }
const Rows& uk_fixed_code_rows() { return rows_of<tables::fixed_codes_tsv>(); }
const Rows& uk_span_lead_word_rows() { return rows_of<tables::span_lead_words_tsv>(); }
const Rows& uk_number_follower_rows() { return rows_of<tables::number_followers_tsv>(); }
const Rows& uk_range_currency_rows() { return rows_of<tables::range_currencies_tsv>(); }
const Rows& uk_rate_rows() { return rows_of<tables::rates_tsv>(); }
const Rows& uk_scale_currency_rows() { return rows_of<tables::scale_currencies_tsv>(); }
const Rows& uk_approximate_unit_rows() { return rows_of<tables::approximate_units_tsv>(); }
const Rows& uk_range_unit_rows() { return rows_of<tables::range_units_tsv>(); }
const Rows& uk_decimal_currency_rows() { return rows_of<tables::decimal_currency_words_tsv>(); }
const Rows& uk_decimal_scale_rows() { return rows_of<tables::decimal_scale_words_tsv>(); }

const std::vector<CountedNoun>& uk_currencies()
{
    static const BuiltOnce<std::vector<CountedNoun>> nouns(
        [] { return counted_nouns(rows_of<tables::currencies_tsv>(), true); });
    static const std::vector<CountedNoun>& held = nouns.get();
    return held;
}

const std::vector<CountedNoun>& uk_units()
{
    static const BuiltOnce<std::vector<CountedNoun>> nouns([] { return counted_nouns(rows_of<tables::units_tsv>(), false); });
    static const std::vector<CountedNoun>& held = nouns.get();
    return held;
}

// The index is built over the vector that uk_currencies() keeps, not over a temporary one, so the
// pointer returned is to the same object a walk through uk_currencies() meets. Gives nullptr for
// an unknown sign.
const CountedNoun* uk_currency_by_symbol(std::string_view text)
{
    static const BuiltOnce<SymbolIndex> index([] { return symbol_index(uk_currencies()); });
    static const SymbolIndex& held = index.get();
    return find_symbol(held, text);
}

const CountedNoun* uk_unit_by_symbol(std::string_view text)
{
    static const BuiltOnce<SymbolIndex> index([] { return symbol_index(uk_units()); });
    static const SymbolIndex& held = index.get();
    return find_symbol(held, text);
}

// Scans in table order, so the first of several rows with the same first column wins. The pointer
// is into rows and lasts only as long as they do.
const TsvRow* uk_find_row(const Rows& rows, std::string_view text)
{
    for (const TsvRow& row : rows)
        if (!row.empty() && row.front() == text)
            return &row;
    return nullptr;
}

// A row with a single column counts as no match. The view is of the row's own string, so it must
// not outlive rows.
std::optional<std::string_view> uk_lookup(const Rows& rows, std::string_view text)
{
    const TsvRow* row = uk_find_row(rows, text);
    if (row == nullptr || row->size() < 2)
        return std::nullopt;
    return std::string_view((*row)[1]);
}

std::optional<std::string_view> uk_letter_name(char c)
{
    if (c >= 'A' && c <= 'Z')
        c = static_cast<char>(c - 'A' + 'a');
    if (c < 'a' || c > 'z')
        return std::nullopt;
    // The key views the local c, which is enough for the comparison; the name returned views the
    // table row instead.
    return uk_lookup(rows_of<tables::letter_names_tsv>(), std::string_view(&c, 1));
}

} // namespace tavro::normaliser::uk
