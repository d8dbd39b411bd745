/*
 * Turns embedded tab-separated texts into word slots, row lists and lookup sets, and hands them
 * out by const reference. Numbers go through a strict key parser into arrays of 1,000 slots; units
 * and currencies are filtered by column count, then indexed by the first or last character of
 * their symbols. The indexes hold positions in the filtered lists, so index and list must come
 * from the same table. Building an index or the fragment set asks for its table first, which fixes
 * the order of construction.
 */
#include "lang/pl/tables.h"

#include "built_once.h"
#include "lang/common/last_code_point.h"
#include "lang/pl/embedded_tables.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <charconv>

namespace tavro::normaliser::pl {
namespace {

// Shared by the number slots and the abbreviation table, so a change here affects both.
TsvOptions slot_options()
{
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    options.without_tab = TsvOptions::WithoutTab::skipped;
    options.columns = 2;
    return options;
}

// "+7" and "007" both give 7; "+", "++7", "-7", "12a" and "1000" give nothing.
std::optional<std::size_t> slot_key(std::string_view key)
{
    // std::from_chars accepts no leading plus sign, so one is taken off by hand.
    if (!key.empty() && key.front() == '+')
        key.remove_prefix(1);
    if (key.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), value);
    // The end check refuses trailing characters, and the bound of 999 keeps the key inside the
    // 1,000-slot array that is indexed with it unchecked.
    if (error != std::errc() || end != key.data() + key.size() || value > 999)
        return std::nullopt;
    return static_cast<std::size_t>(value);
}

// Dropping short rows lets callers index the first columns without a size check. It also shifts
// positions: a row's number is its place in this result, not its line in the text.
std::vector<TsvRow> rows_with_columns(std::string_view text, std::size_t least)
{
    TsvOptions options;
    options.comments = TsvOptions::Comments::none;
    options.drop_carriage_return = true;
    std::vector<TsvRow> out;
    for (TsvRow& row : read_tsv_rows(text, options))
        if (row.size() >= least)
            out.push_back(std::move(row));
    return out;
}

// The four parameters share one type and follow the member order of NumberWordSet, so swapped
// arguments would compile and file words under the wrong group.
NumberWordSet word_set(std::string_view units, std::string_view teens, std::string_view tens, std::string_view hundreds)
{
    return {load_number_word_slots(units), load_number_word_slots(teens), load_number_word_slots(tens),
            load_number_word_slots(hundreds)};
}

PlNumberWords build_number_words()
{
    using namespace tables;
    PlNumberWords w;
    w.units_masculine = load_number_word_slots(cardinal_units_masculine_tsv());
    w.units_feminine = load_number_word_slots(cardinal_units_feminine_tsv());
    w.genitive = word_set(cardinal_genitive_units_tsv(), cardinal_genitive_teens_tsv(), cardinal_genitive_tens_tsv(),
                          cardinal_genitive_hundreds_tsv());
    w.teens = load_number_word_slots(cardinal_teens_tsv());
    w.tens = load_number_word_slots(cardinal_tens_tsv());
    w.hundreds = load_number_word_slots(cardinal_hundreds_tsv());
    // The first index is 1 for feminine and the second 1 for genitive, so [0][1] below holds the
    // masculine genitive.
    w.ordinal[0][0] = word_set(ordinal_units_masculine_nominative_tsv(), ordinal_teens_masculine_nominative_tsv(),
                               ordinal_tens_masculine_nominative_tsv(), ordinal_hundreds_masculine_nominative_tsv());
    w.ordinal[0][1] = word_set(ordinal_units_masculine_genitive_tsv(), ordinal_teens_masculine_genitive_tsv(),
                               ordinal_tens_masculine_genitive_tsv(), ordinal_hundreds_masculine_genitive_tsv());
    w.ordinal[1][0] = word_set(ordinal_units_feminine_nominative_tsv(), ordinal_teens_feminine_nominative_tsv(),
                               ordinal_tens_feminine_nominative_tsv(), ordinal_hundreds_feminine_nominative_tsv());
    w.ordinal[1][1] = word_set(ordinal_units_feminine_genitive_tsv(), ordinal_teens_feminine_genitive_tsv(),
                               ordinal_tens_feminine_genitive_tsv(), ordinal_hundreds_feminine_genitive_tsv());
    return w;
}

enum class SymbolEnd : bool { first, last };

// Rows are visited in rising order, which is what keeps each character's list ascending. An empty
// symbol has no first or last character and is left out, though its row keeps its number.
CharIndex index_rows(const std::vector<TsvRow>& rows, SymbolEnd end)
{
    CharIndex index;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (!rows[i][0].empty())
            index.insert(end == SymbolEnd::first ? first_code_point(rows[i][0]) : last_code_point(rows[i][0]), i);
    return index;
}

// Collects, from each letter of a symbol, the pieces that start there and run to each later
// character boundary. "km/h" gives "k", "km", "km/", "km/h", "m", "m/", "m/h" and "h", but nothing
// starting at the slash.
std::unordered_set<std::string> build_unit_fragments()
{
    std::unordered_set<std::string> out;
    for (const TsvRow& row : pl_unit_table()) {
        const std::string& symbol = row[0];
        for (std::size_t at = 0; at < symbol.size();) {
            std::size_t length = 0;
            const char32_t c = decode_at(symbol, at, length);
            // Setting bit 0x20 folds ASCII capitals onto small letters, so one range test covers
            // both: 'K' (0x4B) becomes 'k' (0x6B).
            if (c < 128 ? ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') : is_alphabetic(c))
                for (std::size_t to = at + length; to <= symbol.size(); ++to)
                    if (to == symbol.size() || !is_continuation_byte(symbol[to]))
                        out.insert(symbol.substr(at, to - at));
            at += length;
        }
    }
    return out;
}

} // namespace

NumberWordSlots load_number_word_slots(std::string_view text)
{
    NumberWordSlots slots;
    for (TsvRow& row : read_tsv_rows(text, slot_options()))
        if (const auto key = slot_key(row[0]))
            slots[*key] = row.size() > 1 ? std::move(row[1]) : std::string();
    return slots;
}

const PlNumberWords& pl_number_words()
{
    return built_once<PlNumberWords, build_number_words>();
}

const std::vector<TsvRow>& pl_unit_table()
{
    // Four columns are the symbol and its three counted forms; readers may use row[0] to row[3]
    // unchecked.
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return rows_with_columns(tables::units_tsv(), 4); });
    return rows.get();
}

const std::vector<TsvRow>& pl_currency_table()
{
    // Seven columns are the symbol, three forms of the major unit and three of the minor.
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] { return rows_with_columns(tables::currencies_tsv(), 7); });
    return rows.get();
}

const std::vector<TsvRow>& pl_abbreviation_table()
{
    // No minimum column count is applied here, so readers check the row's size before taking the
    // spoken form.
    static const BuiltOnce<std::vector<TsvRow>> rows(+[] {
        TsvOptions options = slot_options();
        return read_tsv_rows(tables::abbreviations_tsv(), options);
    });
    return rows.get();
}

// Appends without sorting or removing duplicates; the ascending order depends on the caller
// inserting rows in that order.
void CharIndex::insert(char32_t c, std::size_t row)
{
    (c < 128 ? ascii_[c] : other_[c]).push_back(row);
}

const std::vector<std::size_t>& CharIndex::rows(char32_t c) const
{
    // Static, so that the reference returned for an unknown character stays valid after the call.
    static const std::vector<std::size_t> none;
    if (c < 128)
        return ascii_[c];
    // Uses find because operator[] would add an entry for each character asked about and cannot be
    // called on a const map.
    const auto found = other_.find(c);
    return found != other_.end() ? found->second : none;
}

const CharIndex& pl_units_by_last_char()
{
    // The stored numbers index pl_unit_table() and no other list.
    static const BuiltOnce<CharIndex> index(+[] { return index_rows(pl_unit_table(), SymbolEnd::last); });
    return index.get();
}

const CharIndex& pl_currencies_by_first_char()
{
    static const BuiltOnce<CharIndex> index(+[] { return index_rows(pl_currency_table(), SymbolEnd::first); });
    return index.get();
}

const CharIndex& pl_currencies_by_last_char()
{
    static const BuiltOnce<CharIndex> index(+[] { return index_rows(pl_currency_table(), SymbolEnd::last); });
    return index.get();
}

const std::unordered_set<std::string>& pl_unit_fragments()
{
    return built_once<std::unordered_set<std::string>, build_unit_fragments>();
}

} // namespace tavro::normaliser::pl
