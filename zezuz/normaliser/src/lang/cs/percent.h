#pragma once
// Czech fractions (vulgar fraction characters and the listed slash forms),
// mixed numbers, percentages and per-mille amounts.

#include "lang/cs/numbers.h"

#include <optional>
#include <string_view>
#include <vector>

namespace tavro::normaliser::cs {

std::optional<ScoredReading> cs_fraction_or_percent_reading(std::string_view text);
std::vector<ScoredReading> cs_number_alternatives(std::string_view text);
std::vector<ScoredReading> cs_percent_alternatives(std::string_view amount, bool is_percent);
std::vector<ScoredReading> cs_percent_token_readings(std::string_view token);
std::vector<ScoredReading> cs_mixed_fraction_readings(std::string_view token);

} // namespace tavro::normaliser::cs
