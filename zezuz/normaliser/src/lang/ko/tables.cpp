/*
 * Turns the embedded texts into the word tables that the Korean readers search. A table that
 * mirrors one text comes straight from embedded_word_table, while one that joins, multiplies or
 * rearranges rows has a builder function that runs behind built_once or BuiltOnce. The accessors
 * hand out const references, so callers share the tables and must not expect a copy of their own.
 */
#include "lang/ko/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/ko/embedded_tables.h"

namespace tavro::normaliser::ko {
namespace {

// Joins each tens row with each unit row, so a ten written 1 and a unit written 2 make 12, with
// the spoken forms joined and the weights added. Extras are taken as they stand and join with
// nothing. The tens rows are not entered alone, so a round ten is found only if extras holds it.
WordTable build_native_numbers()
{
    const WordTable units = load_tsv_table(tables::native_units_tsv());
    const WordTable extras = load_tsv_table(tables::native_extras_tsv());
    const WordTable tens = load_tsv_table(tables::native_tens_tsv());
    // A copy, because the loops below still read units while entries grows.
    std::vector<WordTableEntry> entries = units.entries;
    entries.insert(entries.end(), extras.entries.begin(), extras.entries.end());
    for (const WordTableEntry& ten : tens.entries)
        for (const WordTableEntry& unit : units.entries)
            entries.push_back({ten.written + unit.written, ten.spoken + unit.spoken, ten.weight + unit.weight});
    return word_table_build(std::move(entries));
}

// The units text serves twice, as entries of its own and as the second half of the compounds. Rows
// of the special, zero and tens texts stay whole, so a special form never turns up inside a
// compound. The tens rows and the tens prefixes are separate texts because a ten may be spoken
// differently alone and before a unit.
WordTable build_ordinal_numbers()
{
    std::vector<WordTableEntry> entries;
    for (std::string_view text : {tables::ordinal_special_tsv(), tables::ordinal_units_tsv(), tables::ordinal_zero_tsv(),
                                  tables::ordinal_tens_tsv()}) {
        const WordTable part = load_tsv_table(text);
        entries.insert(entries.end(), part.entries.begin(), part.entries.end());
    }
    const WordTable units = load_tsv_table(tables::ordinal_units_tsv());
    for (const WordTableEntry& ten : load_tsv_table(tables::ordinal_tens_prefixes_tsv()).entries)
        for (const WordTableEntry& unit : units.entries)
            entries.push_back({ten.written + unit.written, ten.spoken + unit.spoken, ten.weight + unit.weight});
    return word_table_build(std::move(entries));
}

// Two views of one currency text: written form to name, and name to name.
WordTable build_currencies(bool by_name)
{
    std::vector<WordTableEntry> entries;
    for (const TsvRow& row : load_tsv_pairs(tables::currencies_tsv())) {
        const std::string& name = row.at(1);
        // The first column is the written form and the second the name. With by_name the name is
        // both key and spoken form; a name on two rows is passed on twice.
        entries.push_back({by_name ? name : row.at(0), name, 0});
    }
    return word_table_build(std::move(entries));
}

WordTable build_domain_words()
{
    std::vector<WordTableEntry> entries = load_tsv_table(tables::domain_endings_tsv()).entries;
    // The same text also feeds ko_file_endings, so a change to it reaches both tables.
    const WordTable files = load_tsv_table(tables::file_endings_tsv());
    entries.insert(entries.end(), files.entries.begin(), files.entries.end());
    return word_table_build(std::move(entries));
}

} // namespace

const WordTable& ko_electronic_symbols()
{
    return embedded_word_table<tables::electronic_symbols_tsv>();
}

const WordTable& ko_file_endings()
{
    return embedded_word_table<tables::file_endings_tsv>();
}

const WordTable& ko_card_words()
{
    return embedded_word_table<tables::card_words_tsv>();
}

const WordTable& ko_domain_words()
{
    return built_once<WordTable, build_domain_words>();
}

const WordTable& ko_native_numbers()
{
    return built_once<WordTable, build_native_numbers>();
}

const WordTable& ko_counters()
{
    return embedded_word_table<tables::counters_tsv>();
}

const WordTable& ko_weekdays()
{
    return embedded_word_table<tables::weekdays_tsv>();
}

const WordTable& ko_native_hours()
{
    return embedded_word_table<tables::native_hours_tsv>();
}

const WordTable& ko_day_part_words()
{
    return embedded_word_table<tables::day_part_words_tsv>();
}

const WordTable& ko_ordinal_numbers()
{
    return built_once<WordTable, build_ordinal_numbers>();
}

const WordTable& ko_abbreviations()
{
    return embedded_word_table<tables::abbreviations_tsv>();
}

const WordTable& ko_currency_symbols()
{
    // build_currencies takes an argument, so a lambda supplies it. The static here and the one in
    // ko_currency_words are separate, which keeps the two views apart.
    static const BuiltOnce<WordTable> table([] { return build_currencies(false); });
    return table.get();
}

const WordTable& ko_currency_words()
{
    static const BuiltOnce<WordTable> table([] { return build_currencies(true); });
    return table.get();
}

const WordTable& ko_measure_units()
{
    return embedded_word_table<tables::measure_units_tsv>();
}

// Takes the first match of the walk, which relies on the walk giving shorter keys before longer
// ones. With keys 개 and 개월, the text 개월 would give 1, counted in characters of text.
std::optional<std::size_t> ko_shortest_key_at(const WordTable& table, std::span<const char32_t> text, std::size_t pos)
{
    PrefixWalk walk = word_table_prefix_walk(table, text, pos);
    if (const auto match = word_table_prefix_next(walk))
        return match->consumed;
    return std::nullopt;
}

} // namespace tavro::normaliser::ko
