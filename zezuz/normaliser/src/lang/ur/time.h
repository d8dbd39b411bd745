#pragma once
// Clock times ("10:30", "7:05:09", "7 pm", "4:15 p.m.") with the quarter
// and half words ("سوا", "ساڑھے", "پونے", "ڈیڑھ", "ڈھائی") and a time zone
// ("PKT", "UTC+5"), and ranges of two times ("9 am - 5 pm").

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// No time reading, a range included, is longer than this from its start.
inline constexpr std::size_t ur_longest_time = 48;

// Reports every time and time range that starts at pos in chars, which end
// where the span under test ends.
void ur_time_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
// Whether a time may go on past a space at pos: a day-half marker, a zone
// code or a dash and a space follow, or a digit after a dash and the space.
bool ur_time_may_follow(std::span<const char32_t> chars, std::size_t pos);
// The last characters of the day-half markers and zone codes.
bool ur_time_may_end_with(char32_t c);

} // namespace tavro::normaliser::ur
