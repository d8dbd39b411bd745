#pragma once
// Norwegian readings of a number followed by a unit ("5 km", "2,5 kg",
// "1 1/2 kg", "1 stk", "20 °C"), and the index of units by their last
// character that the tagger reads too.

#include "lang/nb/reading.h"

#include <string_view>
#include <vector>

namespace tavro::normaliser::nb {

struct NbUnitRows {
    std::vector<std::size_t> measure; // rows of nb_measure_units, in table order
    std::vector<std::size_t> counted; // rows of nb_counted_units, in table order
};

// The units whose written form ends with c; none when no unit does.
const NbUnitRows* nb_units_ending_with(char32_t c);

Readings nb_quantity_readings(std::string_view number, bool neuter);
Readings nb_measure_readings(std::string_view text);

} // namespace tavro::normaliser::nb
