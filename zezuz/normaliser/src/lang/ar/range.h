#pragma once
// Ranges and short lists spoken with "إلى" (X to Y): clock times
// ("10:00-12:30"), money with the currency before or after the amounts
// ("$10-20", "10-20 $", "10$-20$"), numbers ("5-10", "5 – 10") and lists of
// three small numbers ("1,2,3"). The token is one plain word.

#include "lang/ar/module.h"

#include <cstdint>
#include <string_view>

namespace tavro::normaliser::ar {

extern const ArModule range_module;

// Digits with an optional final scale letter (K, M, B in either case),
// times the scale; none when there are no digits.
std::optional<std::uint64_t> ar_range_amount_value(std::string_view amount);

} // namespace tavro::normaliser::ar
