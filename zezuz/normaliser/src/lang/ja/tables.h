#pragma once
// The Japanese word tables, each built once on first use from its embedded
// .tsv and read-only afterwards.

#include "lang/ja/chars.h"
#include "text/word_table.h"

#include <string>
#include <utility>
#include <vector>

namespace tavro::normaliser::ja {

// One entry of a table read in matching order: shortest written form first.
struct JaMatchEntry {
    std::u32string written;
    std::string spoken;
};
using JaMatchList = std::vector<JaMatchEntry>;

// Abbreviations, signs and Greek letters read as words (40).
const WordTable& ja_whitelist_table();
// Symbols kept out of the punctuation set, with their names (23).
const std::vector<TsvRow>& ja_symbol_rows();
// Months 1 to 12 (12), days 1 to 31 (31): the entry of n is n - 1.
const WordTable& ja_month_table();
const WordTable& ja_day_table();
// Weekday marks and names (15), era names (12) and era abbreviations (5).
const WordTable& ja_weekday_table();
const WordTable& ja_era_name_table();
const WordTable& ja_era_abbreviation_table();
const JaMatchList& ja_weekday_order();
const JaMatchList& ja_era_name_order();
const JaMatchList& ja_era_abbreviation_order();
// The first characters of the era names and abbreviations, ascending.
const std::vector<char32_t>& ja_era_start_chars();
// Hours 1 to 24 (24), minutes and seconds 1 to 60 (60 each).
const WordTable& ja_hour_table();
const WordTable& ja_minute_table();
const WordTable& ja_second_table();
// Words for a time of day said before a time (23), and their first
// characters, ascending.
const WordTable& ja_time_word_table();
const std::vector<char32_t>& ja_time_word_start_chars();

// The entries of the list whose written form starts at p, in list order.
template <class Visit>
void ja_each_match(const JaMatchList& list, Chars chars, std::size_t p, Visit&& visit)
{
    for (const JaMatchEntry& entry : list)
        if (ja_text_at(chars, p, entry.written))
            visit(entry, p + entry.written.size());
}

} // namespace tavro::normaliser::ja
