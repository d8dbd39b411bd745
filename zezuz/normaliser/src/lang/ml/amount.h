#pragma once
// Amounts of one span: a number with a unit of measure ("5 kg", "10-20 km",
// "60 km/h") and an amount of money ("₹1,500", "$2.50", "5 USD", "₹5K",
// "₹500/hr"), each as a token whose number fields already hold the words.

#include "lang/ml/number.h"
#include "lang/ml/readings.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::ml {

void ml_measure_readings(std::string_view text, MalayalamReadings& out);
// One side of a measure range: up to five digits and up to three decimals.
std::optional<NumberReading> ml_read_short_decimal(std::string_view text, bool attributive);

void ml_money_readings(std::string_view text, MalayalamReadings& out);
// An amount ending in a scale letter ("5K", "1.2M").
std::optional<NumberReading> ml_read_scaled_amount(std::string_view text);

} // namespace tavro::normaliser::ml
