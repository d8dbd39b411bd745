#pragma once
// Written prices at one position ($5, $1,000, $5.25, £0.99, $.50, $2.5bn,
// $3 million, $12.995, $15/hr): every reading with its end, weight and a
// payload from which its text is written again. Forms: 1 whole amount,
// 2 amount with a magnitude, 3 long fraction, 4 amount with cents, 5 cents
// only; each is also the form filter's value.

#include "lang/en/tagging_state.h"
#include "lang/en/text_scan.h"
#include "lang/en/word_tables.h"
#include "text/word_table.h"

namespace tavro::normaliser::en {

const WordTable& en_currency_table();
const WordTable& en_currency_plural_table();
const WordTable& en_minor_currency_plural_table();
const WordTable& en_minor_currency_singular_table();

enum class MoneyKind : std::uint32_t { whole = 0, quantity = 1, long_fraction = 2, cents = 3, none = 4 };

struct MoneyFound {
    std::uint8_t form = 0;
    // values[0] the kind, [1..6] its positions, [7] per-unit flag, [8] per-unit
    // row, [9] currency row.
    TagPayload payload;
};

// The spoken form of the first row with exactly this key, or none.
std::optional<std::string> word_table_best_value(const WordTable& table, std::string_view key);
void en_money_amounts(Chars chars, std::size_t start, BestPerEnd<MoneyFound>& out);
// The inner fields of a reading, written from its payload.
std::string en_money_fields(Chars chars, const TagPayload& payload);

} // namespace tavro::normaliser::en
