/*
 * Supplies the Chinese word tables, each built from embedded text and then handed out by const
 * reference. Most accessors load one text unchanged through table_of. The whitelist, measure units
 * and currency symbols are instead derived by builders that merge or filter other tables, and the
 * first-character lists are derived in turn from those results. Asking for a derived table
 * therefore builds its sources too, and a builder must not call its own accessor.
 */
#include "lang/zh/tables.h"

#include "built_once.h"
#include "lang/zh/embedded_tables.h"
#include "text/table_index.h"
#include "text/utf8.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <utility>

namespace tavro::normaliser::zh {
namespace {

// No Chinese table has comments: "#" is an ordinary character in them.
TsvOptions plain_rows()
{
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    return options;
}

// The text function is a template argument so that each one gets its own instantiation, and with
// it its own static table. Passed as an ordinary argument, all tables would share a single static.
template <std::string_view (*Text)()>
const WordTable& table_of()
{
    static const BuiltOnce<WordTable> table([] { return load_tsv_table(Text(), plain_rows()); });
    return table.get();
}

WordTable build_whitelist()
{
    std::vector<WordTableEntry> entries;
    for (const TsvRow& row : zh_whitelist_pairs()) {
        // A row without a second column has no spoken form to read below.
        if (row.size() < 2)
            continue;
        // The spoken form is converted before comparing because stored entries already hold the
        // converted form; a raw form with a space would not match its earlier copy. Both columns
        // must agree, so one spelling with two spoken forms keeps both, in order of first
        // appearance.
        const bool seen = std::any_of(entries.begin(), entries.end(), [&](const WordTableEntry& e) {
            return e.written == row[0] && e.spoken == no_break_spaces(row[1]);
        });
        if (!seen)
            entries.push_back({row[0], no_break_spaces(row[1]), 0});
    }
    return word_table_build(std::move(entries));
}

WordTable build_measure_units()
{
    // Works on a copy, as the base table is shared and must stay as loaded. Base entries keep
    // their places and new ones follow.
    std::vector<WordTableEntry> entries = zh_measure_unit_table().entries;
    for (const WordTableEntry& more : load_tsv_table(tables::measure_units_more_tsv(), plain_rows()).entries) {
        // The search also covers rows appended by earlier turns, so a pair repeated within the
        // second text is added once.
        const bool present = std::any_of(entries.begin(), entries.end(), [&](const WordTableEntry& e) {
            return e.written == more.written && e.spoken == more.spoken;
        });
        if (!present)
            entries.push_back(more);
    }
    return word_table_build(std::move(entries));
}

// Symbols that a later row of the table speaks in the form a reader expects.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> dropped_symbols{{
    {"MNT", "摩洛哥迪拉姆"},
    {"¥", "圆"},
    {"₽", "卢布"},
    {"₪", "以色列谢克尔"},
    {"₱", "菲律宾披索"},
    {"L", "罗马尼亚列伊"},
    {"лв", "哈萨克斯坦腾格"},
    {"₨", "毛里求斯卢比"},
}};

WordTable build_currency_symbols()
{
    std::vector<WordTableEntry> entries;
    for (const WordTableEntry& e : zh_currency_table().entries) {
        // Written and spoken form must both match: "L" is left out only where it is spoken as
        // 罗马尼亚列伊, and a row giving "L" another reading stays. The full table still holds the
        // dropped rows.
        const bool dropped = std::any_of(dropped_symbols.begin(), dropped_symbols.end(),
                                         [&](const auto& d) { return e.written == d.first && e.spoken == d.second; });
        if (!dropped)
            entries.push_back(e);
    }
    return word_table_build(std::move(entries));
}

} // namespace

// Each accessor names a different text function, so repeated calls return the same table and no
// two accessors share one.
const WordTable& zh_zero_table() { return table_of<tables::zero_tsv>(); }
const WordTable& zh_digit_table() { return table_of<tables::digits_tsv>(); }
const WordTable& zh_digit_liang_table() { return table_of<tables::digits_liang_tsv>(); }
const WordTable& zh_tens_table() { return table_of<tables::tens_tsv>(); }
const WordTable& zh_teens_table() { return table_of<tables::teens_tsv>(); }
const WordTable& zh_teens_yi_table() { return table_of<tables::teens_yi_tsv>(); }
const WordTable& zh_month_number_table() { return table_of<tables::month_numbers_tsv>(); }
const WordTable& zh_day_number_table() { return table_of<tables::day_numbers_tsv>(); }
const WordTable& zh_hour_number_table() { return table_of<tables::hour_numbers_tsv>(); }
const WordTable& zh_time_number_table() { return table_of<tables::time_numbers_tsv>(); }
const WordTable& zh_era_table() { return table_of<tables::eras_tsv>(); }
const WordTable& zh_am_table() { return table_of<tables::am_markers_tsv>(); }
const WordTable& zh_pm_table() { return table_of<tables::pm_markers_tsv>(); }
const WordTable& zh_measure_unit_table() { return table_of<tables::measure_units_tsv>(); }
const WordTable& zh_currency_table() { return table_of<tables::currencies_tsv>(); }
const WordTable& zh_currency_names() { return table_of<tables::currency_names_tsv>(); }

const std::vector<std::u32string>& zh_am_pm_keys()
{
    static const BuiltOnce<std::vector<std::u32string>> keys([] {
        std::vector<std::u32string> out;
        // The am table comes first, and that order carries over to the result. A key found in both
        // tables would appear twice, as nothing is merged here.
        for (const WordTable* t : {&zh_am_table(), &zh_pm_table()})
            for (const WordTableEntry& e : t->entries)
            {
                const CodePoints chars = to_code_points(e.written);
                out.emplace_back(chars.begin(), chars.end());
            }
        return out;
    });
    return keys.get();
}

const std::vector<TsvRow>& zh_whitelist_pairs()
{
    // These are the raw rows, repeats and short rows included; build_whitelist does the filtering.
    static const BuiltOnce<std::vector<TsvRow>> rows([] { return load_tsv_pairs(tables::whitelist_pairs_tsv()); });
    return rows.get();
}

const WordTable& zh_whitelist_table()
{
    return built_once<WordTable, build_whitelist>();
}

const WordTable& zh_measure_units()
{
    return built_once<WordTable, build_measure_units>();
}

const std::vector<char32_t>& zh_measure_first_chars()
{
    // Indexes the merged table, not the base one, so that units added from the second text are
    // covered too.
    static const BuiltOnce<std::vector<char32_t>> chars([] { return first_char_index(zh_measure_units()); });
    return chars.get();
}

const WordTable& zh_currency_symbols()
{
    return built_once<WordTable, build_currency_symbols>();
}

const std::vector<char32_t>& zh_currency_symbol_first_chars()
{
    // Taken from the filtered symbols, so the list agrees with the table that zh_currency_symbols
    // returns.
    static const BuiltOnce<std::vector<char32_t>> chars([] { return first_char_index(zh_currency_symbols()); });
    return chars.get();
}

const std::vector<char32_t>& zh_currency_name_first_chars()
{
    // Currency names have a text of their own, so the symbol filter has no effect on this list.
    static const BuiltOnce<std::vector<char32_t>> chars([] { return first_char_index(zh_currency_names()); });
    return chars.get();
}

} // namespace tavro::normaliser::zh
