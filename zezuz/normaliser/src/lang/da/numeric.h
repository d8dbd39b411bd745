#pragma once
// Danish readings of number tokens with several spoken forms, telephone
// numbers and electronic addresses.

#include "lang/da/readings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::da {

// "112", "3-2", "2^3", "1.2.3", "5G": every reading in a fixed order.
WeightedList da_numeric_readings(std::string_view token);
// "x^2", "10^6" with any one letter as the base, spoken in lower case.
std::optional<std::string> da_power_words(std::string_view text);
std::vector<std::string> da_telephone_readings(std::string_view text);
std::optional<WeightedWords> da_electronic_reading(std::string_view text);

} // namespace tavro::normaliser::da
