#pragma once
// Dutch measures: an amount and a unit of the core's nl_unit_rows() ("5
// km", "2,5 kg"), degrees ("20°C", "1°C" with "graad"), "~" and "±" before
// them, ranges ("5-10 km"), and the quick form the tagger spells only when
// chosen.

#include "lang/nl/reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nl {

Readings nl_amount_readings(std::string_view text);
Readings nl_unit_readings(std::string_view text);
Readings nl_measure_readings(std::string_view text);
// Whether the text is a leading part of a written unit ("k", "km", "km/").
bool nl_unit_prefix(std::string_view text);

bool nl_measure_trigger(std::string_view text);

// The quick form: 1 to 3 digits (no leading zero but "0"), one optional
// space and a unit key. Its penalty before the span's offset, and its words.
struct QuickMeasure {
    double penalty;
    std::string words;
};
std::optional<QuickMeasure> nl_quick_measure(std::string_view text);

} // namespace tavro::normaliser::nl
