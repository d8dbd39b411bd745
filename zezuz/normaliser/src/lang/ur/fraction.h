#pragma once
// Fractions: those with a word of their own ("1/2", "¾"), one and a half
// and its kin ("1½", "2 1/2", "3¼", "4¾"), a whole number with a vulgar
// fraction ("5 ⅔") and numerator over denominator ("3/8", "2 3/8").

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// Reports the fractions that start at pos.
void ur_fraction_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);
// Whether a fraction may start with c (after an optional minus sign).
bool ur_fraction_may_start_with(char32_t c);

} // namespace tavro::normaliser::ur
