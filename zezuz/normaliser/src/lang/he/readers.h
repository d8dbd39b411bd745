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
// Dates, as finished token text: name tokens, and date tokens for ISO dates.
void he_date_readings(std::string_view text, HeReadings& out);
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
// Domains, web and e-mail addresses, dotted numbers; without words (weights
// only) unless asked for.
void he_electronic_readings(std::string_view text, bool with_words, HeReadings& out);

// A month written as a number (1-12, "05" too) or as one of its forms,
// spoken with "ב"; a day of one or two digits (1-31) in the masculine.
std::optional<std::string> he_month_name(std::string_view text);
std::optional<std::string> he_day_words(std::string_view text);
// The date words starting with the text's first character, or none.
const std::vector<std::string>* he_date_words_starting_with(std::string_view text);

// One address component: its known word, or its letters and digits one by
// one; the weight, and its words appended to words when given.
std::optional<std::int64_t> he_electronic_word(std::string_view component, std::string* words);
// Components apart by the separators, each followed by its separator's
// name; the summed weight, or none when a component has no reading.
std::optional<std::int64_t> he_electronic_parts(std::string_view text, std::string_view separators, std::string* words);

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
