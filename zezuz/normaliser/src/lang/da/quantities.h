#pragma once
// Danish decimals, fractions, numbers with a unit, measures and money.

#include "lang/da/readings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::da {

struct DaCurrencyRow;

// The magnitude words after a number ("mio.", "milliarder", "bn").
std::vector<std::string_view> da_magnitude_words();

// Decimals and fractions.
std::optional<WeightedWords> da_decimal_words(std::string_view text);
std::optional<WeightedWords> da_decimal_phrase_reading(std::string_view text);
WeightedList da_decimal_readings(std::string_view text);
// How many decimal readings the candidate core gives a "12,50": 2 or 3.
std::optional<int> da_decimal_reading_count(std::string_view text);
std::optional<std::string> da_fraction_words(std::string_view text);

// A sign at the start of a number ("-", U+2212, "~", "±"): its words and
// length in bytes; none when the text starts with none of them.
struct SignPrefix {
    std::string_view words;
    std::size_t length;
};
std::optional<SignPrefix> da_sign_prefix(std::string_view text);

// Numbers with a unit.
std::optional<WeightedWords> da_number_with_unit_words(std::string_view text);
struct UnitShape {
    double weight;
    int kind; // 4 a measure, 5 money
};
std::optional<UnitShape> da_number_unit_shape(std::string_view text);

// Money, measures and fractions as the candidate core reads them.
std::optional<WeightedWords> da_currency_major_words(std::string_view amount, const DaCurrencyRow& row);
std::optional<WeightedWords> da_currency_amount_words(std::string_view amount, const DaCurrencyRow& row);
std::optional<WeightedWords> da_money_amount_reading(std::string_view text);
std::optional<WeightedWords> da_money_reading(std::string_view text);
std::optional<WeightedWords> da_measure_reading(std::string_view text);
std::optional<std::string> da_fraction_reading(std::string_view text);

} // namespace tavro::normaliser::da
