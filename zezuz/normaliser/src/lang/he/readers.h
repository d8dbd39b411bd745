#pragma once
// The Hebrew readers of one written form each: a span text in, its
// readings in their binding order out (readings.h). The dispatch offers
// them spans and wraps their words as name tokens.

#include "lang/he/readings.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::he {

void he_whitelist_readings(std::string_view text, HeReadings& out); // abbreviations, signs, sums
void he_time_readings(std::string_view text, HeReadings& out);    // clock times, zones, ranges
void he_roman_readings(std::string_view text, HeReadings& out);   // a context word and a numeral
void he_money_readings(std::string_view text, HeReadings& out);   // amounts with a currency
void he_measure_readings(std::string_view text, HeReadings& out); // amounts with a unit
void he_fraction_readings(std::string_view text, HeReadings& out); // named, pairs, mixed numbers
void he_decimal_readings(std::string_view text, HeReadings& out); // decimals, magnitudes, ranges
void he_ordinal_readings(std::string_view text, HeReadings& out); // "3." and "ה-21"
// Telephone numbers digit by digit; without words (weights only) unless asked for.
void he_telephone_readings(std::string_view text, bool with_words, HeReadings& out);
void he_serial_readings(std::string_view text, HeReadings& out);    // codes of letters and numbers

// The Hebrew names of a text of Latin letters, joined by spaces; none for
// an empty text or any other character.
std::optional<std::string> he_serial_letters(std::string_view text);

// The decimal words of a number with a point (at most two readings),
// shared by measures and money.
void he_decimal_words(std::string_view text, HeReadings& out);

// Money amounts of the five main currencies (0 shekel, 1 dollar, 2 euro,
// 3 pound, 4 yen), with agorot or cents after a point.
void he_money_amount(std::string_view amount, unsigned kind, HeReadings& out);
void he_money_amount_with_minor(std::string_view amount, unsigned kind, HeReadings& out);

} // namespace tavro::normaliser::he
