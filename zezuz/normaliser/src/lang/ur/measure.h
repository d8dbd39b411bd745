#pragma once
// Measures: a number and a unit ("5 km", "2.5 kg", "50%"), a percentage
// with the sign first ("٪50"), dimensions ("3x5"), years ("5 yr"), the
// quarter and half words before a time unit ("1.5 hr" is ڈیڑھ گھنٹہ),
// ranges ("5-10 km"), and addresses where a street word or a place name
// ends later in the text.

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// Reports every measure that starts at pos in chars, which end where the
// span under test ends; addresses only when address is set.
void ur_measure_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink, bool address);
// Whether a measure may go on past whitespace at pos: a dash, "yr" or a
// unit follows.
bool ur_measure_may_follow(std::span<const char32_t> chars, std::size_t pos);

} // namespace tavro::normaliser::ur
