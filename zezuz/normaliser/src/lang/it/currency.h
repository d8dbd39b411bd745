#pragma once
// The Italian currency tables: the keys read in the text (signs and
// lower-case codes) with their major and minor unit words, the plurals of
// the unit words, and whether a key begins at a position or in a range.

#include "lang/common/letters.h"
#include "text/word_table.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::it {

struct CurrencyUnitRow {
    std::string major;
    std::optional<std::string> major_plural;
    std::optional<std::string> minor;
    std::optional<std::string> minor_plural;
};

const WordTable& it_currency_major();
// One row per currency_major row, in the same order.
const std::vector<CurrencyUnitRow>& it_currency_units();
// The row of a currency_major entry.
const CurrencyUnitRow& it_currency_units_of(const WordTableEntry& major_row);
// The feminine unit words (first) and the masculine ones.
const WordTable& it_money_plurals_extra();
const WordTable& it_money_plurals();
std::optional<std::string> it_money_plural(std::string_view word);

// Whether a currency key begins at p.
bool it_money_key_at(std::span<const char32_t> chars, std::size_t p);
// Whether a currency key begins at some p with a <= p <= b and p inside the
// text; answered from the table of the text being tagged when there is one.
bool it_money_key_in(std::span<const char32_t> chars, std::size_t a, std::size_t b);
// Fills the thread's table of key starts for a new text.
void it_refill_currency_starts(std::span<const char32_t> chars);
// For tests: the thread's table of key starts.
std::vector<std::uint32_t> it_currency_starts_snapshot();

// Calls found(row, end) for every currency key that is a prefix of the text
// at p, shorter keys first.
template <class Found>
void it_for_each_currency_key(std::span<const char32_t> chars, std::size_t p, Found&& found)
{
    PrefixWalk walk = word_table_prefix_walk(it_currency_major(), chars, p);
    while (const auto match = word_table_prefix_next(walk)) {
        // A code written with letters is a whole word: "euro" holds no "eur".
        const std::size_t end = p + match->consumed;
        if (end < chars.size() && is_letter_any_script(chars[end]) && is_letter_any_script(chars[end - 1]))
            continue;
        found(*match->entry, end);
    }
}

} // namespace tavro::normaliser::it
