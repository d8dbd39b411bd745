/*
 * Turns the embedded TSV texts into the German look-up tables, each built when its accessor is
 * first called. Most texts load as they are; units, currencies, the whitelist and the symbols pass
 * through builders that choose between duplicates, protect spaces or keep "#" as a key. Month
 * names, the month list and the first-character indexes are derived from other tables here, so
 * asking for one of them first builds the table it rests on.
 */
#include "lang/de/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/de/embedded_tables.h"
#include "text/table_index.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::de {
namespace {

// The rows of a pair table; its heading comment (one cell, no tab) is no
// row, while "#" with a spoken name is.
std::vector<TsvRow> pair_rows(std::string_view text)
{
    std::vector<TsvRow> rows = load_tsv_pairs(text);
    // The size test comes first, so row[0] is read only where a cell exists. Other one-cell rows
    // stay in, and callers have to deal with them.
    std::erase_if(rows, [](const TsvRow& row) { return row.size() == 1 && row[0].starts_with('#'); });
    return rows;
}

// A repeated unit key replaces the kept one only with a lower weight, except
// that kilobytes always win over kilobits.
WordTable build_units()
{
    std::vector<WordTableEntry> kept;
    for (WordTableEntry& entry : load_tsv_table(units_tsv()).entries) {
        // Spoken names of several words are held together by no-break spaces;
        // de_crossing_verbalize passes its joined text through nbsp_to_space at the end.
        entry.spoken = no_break_spaces(entry.spoken);
        const auto same = std::find_if(kept.begin(), kept.end(),
                                       [&](const WordTableEntry& k) { return k.written == entry.written; });
        // The first row of a key is kept on a tie: weight 1 after weight 2 replaces it, weight 1
        // after weight 1 does not. A replacement takes over the old position, so the order of keys
        // stays that of their first rows.
        if (same == kept.end())
            kept.push_back(std::move(entry));
        else if (entry.weight < same->weight || (entry.written == "kb" && entry.spoken == "kilobyte"))
            *same = std::move(entry);
    }
    return word_table_build(std::move(kept));
}

WordTable build_currencies()
{
    // Here the loader settles duplicates by row order, without the weight comparison that units
    // get, so moving a row in the file can change how a currency is spoken.
    std::vector<WordTableEntry> kept =
        load_tsv_table(currencies_tsv(), {.duplicates = TsvOptions::Duplicates::first}).entries;
    for (WordTableEntry& entry : kept)
        entry.spoken = no_break_spaces(entry.spoken);
    return word_table_build(std::move(kept));
}

WordTable build_whitelist()
{
    std::vector<WordTableEntry> entries;
    // Rows without a second cell are skipped, cells after the second are ignored, and every entry
    // gets weight 0.
    for (const TsvRow& row : pair_rows(whitelist_tsv()))
        if (row.size() >= 2)
            entries.push_back({row[0], no_break_spaces(row[1]), 0});
    return word_table_build(std::move(entries));
}

WordTable build_month_names()
{
    std::vector<WordTableEntry> entries;
    // Each full name becomes its own key, taken from the spoken side of the abbreviations ("jan" →
    // "januar" gives "januar" → "januar"). A month with several abbreviations is entered once for
    // each.
    for (const WordTableEntry& pair : de_month_abbreviation_table().entries)
        entries.push_back({pair.spoken, pair.spoken, 0});
    return word_table_build(std::move(entries));
}

std::vector<std::string> build_month_list()
{
    std::vector<std::string> out;
    for (int month = 1; month <= 12; ++month) {
        const std::string key = std::to_string(month); // the look-up keeps a view of it
        WordLookup lookup = word_table_get(de_month_number_table(), key);
        const WordTableEntry* entry = lookup.next();
        // A missing month stops the build, since skipping it would shift all later names: month m
        // must stay at index m - 1.
        if (entry == nullptr)
            throw std::logic_error("month");
        out.push_back(entry->spoken);
    }
    return out;
}

} // namespace

const WordTable& de_zero_table() { return embedded_word_table<zero_tsv>(); }
const WordTable& de_one_table() { return embedded_word_table<one_tsv>(); }
const WordTable& de_digit_table() { return embedded_word_table<digits_tsv>(); }
const WordTable& de_teen_table() { return embedded_word_table<teens_tsv>(); }
const WordTable& de_tens_table() { return embedded_word_table<tens_tsv>(); }
const WordTable& de_ordinal_ones_table() { return embedded_word_table<ordinal_ones_tsv>(); }
const WordTable& de_ordinal_tens_table() { return embedded_word_table<ordinal_tens_tsv>(); }
const WordTable& de_ordinal_scales_table() { return embedded_word_table<ordinal_scales_tsv>(); }
const WordTable& de_month_number_table() { return embedded_word_table<month_numbers_tsv>(); }
const WordTable& de_month_abbreviation_table() { return embedded_word_table<month_abbreviations_tsv>(); }
const WordTable& de_quantity_table() { return embedded_word_table<quantities_tsv>(); }
const WordTable& de_minor_currency_table() { return embedded_word_table<minor_currencies_tsv>(); }
const WordTable& de_minor_currency_singular_table() { return embedded_word_table<minor_currencies_singular_tsv>(); }
const WordTable& de_unit_plural_table() { return embedded_word_table<unit_plurals_tsv>(); }
const WordTable& de_time_zone_table() { return embedded_word_table<time_zones_tsv>(); }
const WordTable& de_domain_word_table() { return embedded_word_table<domain_words_tsv>(); }
const WordTable& de_domain_suffix_table() { return embedded_word_table<domain_suffixes_tsv>(); }

const WordTable& de_month_name_table()
{
    // The builder is a template argument, so tables of the same type built by different functions
    // are kept apart.
    return built_once<WordTable, build_month_names>();
}

const std::vector<std::string>& de_month_names()
{
    return built_once<std::vector<std::string>, build_month_list>();
}

const WordTable& de_currency_table()
{
    return built_once<WordTable, build_currencies>();
}

const std::vector<char32_t>& de_currency_first_chars()
{
    // The index is taken from the finished currency table, so a new currency row needs no second
    // list to be updated.
    static const BuiltOnce<std::vector<char32_t>> list([] { return first_char_index(de_currency_table()); });
    return list.get();
}

const WordTable& de_unit_table()
{
    return built_once<WordTable, build_units>();
}

const std::vector<TsvRow>& de_electronic_symbol_pairs()
{
    static const BuiltOnce<std::vector<TsvRow>> rows([] { return pair_rows(electronic_symbols_tsv()); });
    return rows.get();
}

// Read from the pair rows: as a plain word table the line of "#" would be
// taken for a comment and the symbol never spoken.
const WordTable& de_symbol_table()
{
    static const BuiltOnce<WordTable> table([] {
        std::vector<WordTableEntry> entries;
        // Unlike the whitelist, a row without a spoken name is not skipped: at(1) throws
        // std::out_of_range and the table is not built.
        for (const TsvRow& row : de_electronic_symbol_pairs())
            entries.push_back({row.at(0), row.at(1), 0});
        return word_table_build(std::move(entries));
    });
    return table.get();
}

const WordTable& de_whitelist_table()
{
    return built_once<WordTable, build_whitelist>();
}

const std::vector<char32_t>& de_whitelist_first_chars()
{
    static const BuiltOnce<std::vector<char32_t>> list([] { return first_char_index(de_whitelist_table()); });
    return list.get();
}

} // namespace tavro::normaliser::de
