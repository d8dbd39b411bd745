#pragma once
// Readings of spans that hold a number with a fraction, a percent or
// per-mille sign, a range dash, an operator, an equals sign or a power.
// Each is a list of alternatives in a fixed order; empty when the span
// cannot be read.

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::pl {

struct SpokenAlternative {
    std::string text; // words apart by single spaces
    double cost = 0;  // 0 for the ordinary reading; higher is less likely
};
using Readings = std::vector<SpokenAlternative>;

// A fraction alone or after a whole number ("1½", "2 3/4").
Readings pl_fraction_readings(std::string_view span);
// A signed decimal, a number with "%" or "‰", percent ranges.
Readings pl_decimal_percent_readings(std::string_view span);
// Signed numbers, long digit strings, ranges, sums, equations and powers.
Readings pl_math_readings(std::string_view span);


} // namespace tavro::normaliser::pl
