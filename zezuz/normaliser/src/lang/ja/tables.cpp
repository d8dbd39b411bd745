/*
 * Turns the embedded word tables into the forms the readers search: whole tables by entry, lists
 * ordered by written length, and sorted sets of first characters. Each accessor keeps its result
 * in a function-local static and hands out a reference to it, so callers may hold on to entries
 * and to views of their words. The lists and sets fetch their source tables through the accessors,
 * so no order of calls is needed.
 */
#include "lang/ja/tables.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/ja/embedded_tables.h"
#include "text/utf8.h"

#include <algorithm>

namespace tavro::normaliser::ja {
namespace {

// Entries without a written form are dropped, since an empty text would match at every position.
// Written forms become code points so that their sizes count positions in the sentence, as
// ja_each_match needs.
JaMatchList matching_order(const WordTable& table)
{
    JaMatchList list;
    for (const WordTableEntry& entry : table.entries)
        if (!entry.written.empty()) {
            const CodePoints written = to_code_points(entry.written);
            list.push_back({std::u32string(written.begin(), written.end()), entry.spoken});
        }
    // A stable sort keeps entries of equal length in table order, so matches are visited in a
    // fixed order.
    std::stable_sort(list.begin(), list.end(),
                     [](const JaMatchEntry& a, const JaMatchEntry& b) { return a.written.size() < b.written.size(); });
    return list;
}

std::vector<char32_t> first_chars(std::initializer_list<const WordTable*> tables)
{
    std::vector<char32_t> out;
    for (const WordTable* table : tables)
        for (const WordTableEntry& entry : table->entries)
            if (!entry.written.empty())
                out.push_back(to_code_points(entry.written).front());
    std::sort(out.begin(), out.end());
    // unique removes only neighbouring duplicates, so it must follow the sort; the date reader's
    // binary_search relies on the ascending order.
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

#define JA_WORD_TABLE(accessor, text)                                                                                  \
    const WordTable& accessor()                                                                                        \
    {                                                                                                                  \
        static const BuiltOnce<WordTable> table([] { return load_tsv_table(tables::text()); });                        \
        return table.get();                                                                                            \
    }

} // namespace

JA_WORD_TABLE(ja_whitelist_table, whitelist_tsv)
JA_WORD_TABLE(ja_month_table, months_tsv)
JA_WORD_TABLE(ja_day_table, days_tsv)
JA_WORD_TABLE(ja_weekday_table, weekdays_tsv)
JA_WORD_TABLE(ja_era_name_table, era_names_tsv)
JA_WORD_TABLE(ja_era_abbreviation_table, era_abbreviations_tsv)
JA_WORD_TABLE(ja_hour_table, hours_tsv)
JA_WORD_TABLE(ja_minute_table, minutes_tsv)
JA_WORD_TABLE(ja_second_table, seconds_tsv)
JA_WORD_TABLE(ja_time_word_table, time_words_tsv)

const std::vector<TsvRow>& ja_symbol_rows()
{
    return embedded_table<load_tsv_pairs, tables::symbols_tsv>();
}

const JaMatchList& ja_weekday_order()
{
    static const BuiltOnce<JaMatchList> list([] { return matching_order(ja_weekday_table()); });
    return list.get();
}

const JaMatchList& ja_era_name_order()
{
    static const BuiltOnce<JaMatchList> list([] { return matching_order(ja_era_name_table()); });
    return list.get();
}

const JaMatchList& ja_era_abbreviation_order()
{
    static const BuiltOnce<JaMatchList> list([] { return matching_order(ja_era_abbreviation_table()); });
    return list.get();
}

const std::vector<char32_t>& ja_era_start_chars()
{
    // One set covers names and abbreviations, so a single lookup rules out both.
    static const BuiltOnce<std::vector<char32_t>> set(
        [] { return first_chars({&ja_era_name_table(), &ja_era_abbreviation_table()}); });
    return set.get();
}

const std::vector<char32_t>& ja_time_word_start_chars()
{
    static const BuiltOnce<std::vector<char32_t>> set([] { return first_chars({&ja_time_word_table()}); });
    return set.get();
}

} // namespace tavro::normaliser::ja
