#pragma once
// Second spoken forms of Czech readings: an optional "jeden" before a
// million, midnight read as digits, zero-led and decimal numerals read digit
// by digit, and whole-word substitution in texts already built.

#include "lang/cs/numbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::cs {

// The text (0.0), then every variant without "jeden" before "milion" or
// "jedna" before "miliarda", 0.1 per replacement.
std::vector<ScoredReading> cs_optional_one_alternatives(std::string_view text);
// The words, then every variant with "půlnoc" read "nula nula nula".
std::vector<std::string> cs_clock_alternatives(std::string_view words);
std::optional<std::string> cs_zero_led_digit_reading(std::string_view numeral);
std::vector<ScoredReading> cs_decimal_digit_alternative(std::string_view numeral);
// Extends texts with every replacement of whole-word occurrences of from.
void cs_substitute_reading(std::vector<std::string>& texts, std::string_view from, std::string_view to);

// The reading alternatives of a candidate text of the token: zero-led runs
// and decimal runs read digit by digit; the texts that differ from text.
std::vector<std::string> cs_reading_substitutions(std::string_view token, const std::string& text);

} // namespace tavro::normaliser::cs
