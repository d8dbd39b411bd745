#pragma once
// Finnish number-like spans that are neither plain numbers nor dates: case
// endings after a colon ("3:lla"), fixed ranges, powers, product codes,
// decades and lists; and quantities with a million or billion word,
// percentage ranges and dollar or euro amounts with "k" or "m".

#include "lang/fi/money.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::fi {

std::optional<MoneyReading> fi_spell_numeric_form(std::string_view text);
std::vector<MoneyReading> fi_spell_quantity(std::string_view text);
// The cardinal reading, then the decimal one, those that exist.
std::vector<MoneyReading> fi_number_readings(std::string_view text);

// The letters a power may have as its base ("x^2").
inline constexpr std::string_view fi_power_bases = "ABNXYZabnxyz";

// A cardinal, or digit by digit (penalty 0.1) for two or more digits led by
// a zero.
std::optional<SpelledNumber> fi_cardinal_or_digits(std::string_view text);

} // namespace tavro::normaliser::fi
