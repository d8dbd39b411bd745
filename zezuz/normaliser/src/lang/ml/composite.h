#pragma once
// Short expressions of numbers and signs, each read as one name: numbers
// after © and §, number and clock-time ranges, ratios, products and simple
// equations ("2+3=5", "6 ÷ 2 സമം 3").

#include "lang/ml/readings.h"

#include <string_view>

namespace tavro::normaliser::ml {

void ml_composite_readings(std::string_view text, MalayalamReadings& out);

} // namespace tavro::normaliser::ml
