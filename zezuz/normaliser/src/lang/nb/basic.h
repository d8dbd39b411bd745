#pragma once
// Norwegian readings of numbers and clock times written with digits: signed
// cardinals, ranges and ratios, decimals, percentages, fractions and mixed
// numbers, and times with "kl." or a morning or afternoon mark. Each lists
// every reading in a fixed order; an empty list is no reading.

#include "lang/nb/reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nb {

// Each ASCII digit's word, apart by spaces; none for any other byte.
std::optional<std::string> nb_spell_digits(std::string_view text);
// Cardinal variants, signed, digit by digit after a leading zero, ranges
// ("til") and ratios.
Readings nb_cardinal_readings(std::string_view text);
// "komma" at every "," or "." whose integer part reads.
Texts nb_decimal_readings(std::string_view text);
// The decimal readings, then "prosent" and "promille".
Texts nb_percent_readings(std::string_view text);
// One fraction: its character, a slash fraction with words of its own, or
// numerator and denominator word.
Readings nb_fraction_words(std::string_view text);
// Signed fractions and mixed numbers ("en og en halv").
Readings nb_fraction_readings(std::string_view text);

std::optional<std::string> nb_hour_words(std::string_view text);
// Two digits below 60; "00" is the empty text when zero_is_empty.
std::optional<std::string> nb_minute_words(std::string_view text, bool zero_is_empty);
Texts nb_clock_readings(std::string_view text);
// Clock times, with "klokken" for a prefix and a morning or afternoon word.
Texts nb_time_readings(std::string_view text);

} // namespace tavro::normaliser::nb
