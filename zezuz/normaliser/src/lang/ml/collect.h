#pragma once
// Every reading the Malayalam recognisers know for one span that the matcher
// grew from a word start: each recogniser runs when the span's characters
// allow it, in a fixed order, and appends to one list.

#include "lang/ml/readings.h"

#include <string_view>

namespace tavro::normaliser::ml {

// skip_measure: the matcher proposed its own measure for the span.
void ml_collect_readings(std::string_view text, bool skip_measure, MalayalamReadings& out);

} // namespace tavro::normaliser::ml
