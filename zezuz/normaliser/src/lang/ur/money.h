#pragma once
// Amounts of money with a currency sign or code before or after them ("$5",
// "Rs 500", "500 PKR", "5$"), with group commas, a minor unit ("$5.50"),
// more decimals digit by digit, or a scale letter ("$5M", "$1.5M"); ranges
// of two amounts ("$5-$10", "5-10 USD") and prices per unit ("$5/hr").

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// Whether an amount with a currency may start at pos (after an optional
// minus sign): a currency key there, or after the digits, commas, points,
// scale letters, spaces and dash of an amount or a range.
bool ur_money_may_start_at(std::span<const char32_t> chars, std::size_t pos);
// Reports every amount of money that starts at pos.
void ur_money_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
// Whether a spoken name is one of a currency's (a currency-first amount
// with decimals is spoken only with one).
bool ur_is_currency_name(std::string_view name);

} // namespace tavro::normaliser::ur
