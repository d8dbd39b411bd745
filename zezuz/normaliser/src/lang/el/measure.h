#pragma once
// Greek quantities with a unit, percentages and permilles; the unit in the
// singular after exactly one, else in the plural, the count agreeing with a
// feminine or masculine unit.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

Words el_measure_words(std::string_view text, bool ranges_allowed);
Words el_recognize_measure(std::string_view span);

} // namespace tavro::normaliser::el
