#pragma once
// Thai amounts of money: a number with a currency symbol, code or word
// before or after it, minor units, negative amounts, amounts per unit,
// ranges and the "k" and "m" shorthands.

#include "lang/th/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::th {

// The amount as words and the currency's name, for a span with exactly one
// symbol and a plain amount (1 to 18 digits, no leading zero); the speaker
// of a money candidate proposed without text.
std::optional<std::string> say_money(std::string_view text);
bool is_plain_money(std::string_view text);
// Every other reading of the span, cost included (2,100,000 to 2,130,000
// less 100,000 for each shorthand).
Readings money_readings(std::string_view text);
// Whether the money step is worth running on a span that ends with last.
bool money_may_end_with(char32_t last);

} // namespace tavro::normaliser::th
