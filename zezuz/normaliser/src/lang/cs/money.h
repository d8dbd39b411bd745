#pragma once
// Czech money: one amount with its currency before or after it, minor
// parts, shorthands and prices per unit; the readings of a whole money
// token with signs, parentheses, ranges and second forms.

#include "lang/cs/numbers.h"
#include "lang/cs/tables.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::cs {

struct CountedCurrency {
    const CsCurrency* row;
    std::uint32_t count;
};

bool cs_starts_with_currency(std::string_view text);
std::optional<std::string> cs_currency_amount(std::string_view number, const CsCurrency& currency);
std::optional<std::string> cs_minor_amount(std::string_view minor, bool haler);
std::optional<std::string> cs_money_reading(std::string_view text);
// "<1-6 digits> <currency>" or "<currency> <1-6 digits>".
std::optional<CountedCurrency> cs_counted_currency(std::string_view token);
// The words of a count before a currency of that gender.
std::string cs_currency_count_words(std::uint32_t count, char gender);

bool cs_money_token_test(std::string_view token);
// Whether a character with this first byte may begin what
// cs_money_token_test looks for (a currency form or the "h" of "15h"):
// a token with none is refused by it.
bool cs_may_begin_money_mark(unsigned char lead_byte);
std::vector<ScoredReading> cs_money_readings(std::string_view token);

} // namespace tavro::normaliser::cs
