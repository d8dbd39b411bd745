#pragma once
// Thai fractions and measures: a number and a unit, approximate amounts
// ("~", "±"), ranges, and fractions with or without a unit.

#include "lang/th/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::th {

std::optional<std::string> say_fraction(std::string_view text);
// A cardinal and a unit: the speaker of a measure proposed without text.
std::optional<std::string> say_measure(std::string_view text);
bool is_plain_measure(std::string_view text);
// Whether the text ends with a written unit.
bool ends_with_unit(std::string_view text);
// Every other reading of the span, cost included.
Readings measure_readings(std::string_view text);

} // namespace tavro::normaliser::th
