#pragma once
// Greek clock times: hours in the feminine, minutes and seconds in the
// neuter, midnight, ranges, day halves and time zones.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

Words el_clock_words(std::string_view text, bool seconds_allowed);
Words el_recognize_time(std::string_view span);

} // namespace tavro::normaliser::el
