/*
 * Serves the Italian currency keys, their unit words and plurals, and answers where keys begin in
 * a text. The unit rows are joined once from the major, minor and plural tables and stay parallel
 * to the major table. For position queries, a refill walks the text from its end and leaves a
 * per-thread table of next key starts, which range queries then read in one step. Without a table
 * of fitting length, a range query scans the text itself.
 */
#include "lang/it/currency.h"

#include "built_once.h"
#include "lang/common/embedded_table.h"
#include "lang/it/embedded_tables.h"
#include "per_thread.h"
#include "text/utf8.h"

#include <algorithm>
#include <stdexcept>

namespace tavro::normaliser::it {
namespace {

// The first character of every key, sorted, without repeats.
std::vector<char32_t> build_first_chars()
{
    std::vector<char32_t> out;
    for (const WordTableEntry& row : it_currency_major().entries)
        if (!row.written.empty())
            out.push_back(to_code_points(row.written).front());
    // Sorted because it_refill_currency_starts searches this list by halves to dismiss most
    // positions without a prefix walk.
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

const std::vector<char32_t>& first_chars()
{
    return built_once<std::vector<char32_t>, build_first_chars>();
}

std::optional<std::string> plural_in(const WordTable& table, std::string_view word)
{
    for (const WordTableEntry& row : table.entries)
        if (row.written == word)
            return row.spoken;
    return std::nullopt;
}

std::vector<CurrencyUnitRow> build_unit_rows()
{
    const WordTable& minor = []() -> const WordTable& {
        static const BuiltOnce<WordTable> table(+[] { return load_tsv_table(tables::currency_minor_tsv()); });
        return table.get();
    }();
    std::vector<CurrencyUnitRow> rows;
    for (const WordTableEntry& row : it_currency_major().entries) {
        CurrencyUnitRow unit{row.spoken, it_money_plural(row.spoken), std::nullopt, std::nullopt};
        for (const WordTableEntry& m : minor.entries)
            if (m.written == row.written) {
                unit.minor = m.spoken;
                break;
            }
        if (unit.minor)
            unit.minor_plural = it_money_plural(*unit.minor);
        // A row is added even when no minor unit or plural was found, since it_currency_units_of
        // relies on equal indexes in both lists.
        rows.push_back(std::move(unit));
    }
    return rows;
}

// Entry i: the first position at or after i where a key begins, else the
// text's length; one entry more than the text has characters.
struct CurrencyStarts {
    std::vector<std::uint32_t> starts;
};

} // namespace

const WordTable& it_currency_major()
{
    return embedded_word_table<tables::currency_major_tsv>();
}

const std::vector<CurrencyUnitRow>& it_currency_units()
{
    return built_once<std::vector<CurrencyUnitRow>, build_unit_rows>();
}

const CurrencyUnitRow& it_currency_units_of(const WordTableEntry& major_row)
{
    // The index comes from the row's address, so the argument must be a reference into the table
    // itself; a copy of a row throws.
    const auto& entries = it_currency_major().entries;
    if (&major_row < entries.data() || &major_row >= entries.data() + entries.size())
        throw std::logic_error("a currency_major row was expected");
    return it_currency_units().at(static_cast<std::size_t>(&major_row - entries.data()));
}

const WordTable& it_money_plurals_extra()
{
    return embedded_word_table<tables::money_plurals_extra_tsv>();
}

const WordTable& it_money_plurals()
{
    return embedded_word_table<tables::money_plurals_tsv>();
}

std::optional<std::string> it_money_plural(std::string_view word)
{
    // The extra table has precedence when both hold the word; a word in neither gives none.
    if (auto p = plural_in(it_money_plurals_extra(), word))
        return p;
    return plural_in(it_money_plurals(), word);
}

bool it_money_key_at(std::span<const char32_t> chars, std::size_t p)
{
    if (p >= chars.size())
        return false;
    // One matching prefix is enough. The whole-word test of it_for_each_currency_key is not made
    // here, so true does not promise a match there.
    PrefixWalk walk = word_table_prefix_walk(it_currency_major(), chars, p);
    return word_table_prefix_next(walk).has_value();
}

void it_refill_currency_starts(std::span<const char32_t> chars)
{
    auto lease = PerThreadSlot<Exclusive<CurrencyStarts>>::get().borrow();
    const auto len = static_cast<std::uint32_t>(chars.size());
    lease->starts.assign(chars.size() + 1, len);
    const auto& firsts = first_chars();
    // Goes from right to left because each entry may copy its right neighbour; the extra last
    // entry, equal to the length, serves the final character. With keys at 1 and 3 in a text of 4,
    // the entries are 1, 1, 3, 3, 4.
    for (std::size_t i = chars.size(); i-- > 0;) {
        const bool key_here = std::binary_search(firsts.begin(), firsts.end(), chars[i]) && it_money_key_at(chars, i);
        lease->starts[i] = key_here ? static_cast<std::uint32_t>(i) : lease->starts[i + 1];
    }
}

std::vector<std::uint32_t> it_currency_starts_snapshot()
{
    return PerThreadSlot<Exclusive<CurrencyStarts>>::get().borrow()->starts;
}

bool it_money_key_in(std::span<const char32_t> chars, std::size_t a, std::size_t b)
{
    if (a >= chars.size())
        return false;
    {
        auto lease = PerThreadSlot<Exclusive<CurrencyStarts>>::get().borrow();
        // The table is matched to the text by length alone, so a new text needs its refill before
        // this query. With the entries 1, 1, 3, 3, 4, the range 2 to 3 finds the key at 3, and 2
        // to 2 finds none.
        if (lease->starts.size() == chars.size() + 1)
            return lease->starts[a] < chars.size() && lease->starts[a] <= b;
    }
    for (std::size_t p = a; p <= b && p < chars.size(); ++p)
        if (it_money_key_at(chars, p))
            return true;
    return false;
}

} // namespace tavro::normaliser::it
