#pragma once
// Written numbers read as Dutch: whole numbers plain or grouped by full
// stops and spaces ("12.345", "12 345"), decimals ("3,14", "-0.5"), and
// every reading a number-like token may have (digit by digit, leading
// zeros, lists "1,2,3", ranges "10-12").

#include "lang/nl/reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nl {

Readings nl_numeric_readings(std::string_view text);
Readings nl_decimal_readings(std::string_view text);
Readings nl_number_token_readings(std::string_view text);

// The digits spoken one by one, joined by spaces: "vier twee".
std::string nl_digit_words(std::string_view digits);
// Leading zeros before one or two other digits: "nul nul zeven" for "007",
// "nul twaalf" for "012"; none for other texts.
std::optional<std::string> nl_leading_zero_words(std::string_view digits);

} // namespace tavro::normaliser::nl
