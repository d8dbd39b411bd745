#pragma once
// Thai fixed words and abbreviations, numbered items, the signs © and §,
// version numbers, letter-digit-letter codes, powers, and telephone numbers.

#include "lang/th/readings.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::th {

// Readings with their own cost (below 20,000: a version number).
Readings whitelist_readings(std::string_view text);
inline constexpr std::int64_t version_cost = 10000;
std::vector<std::string> telephone_readings(std::string_view text);

} // namespace tavro::normaliser::th
