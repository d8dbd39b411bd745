#pragma once
// The Punjabi number readings of the composite tagger: cardinals (signed
// numbers, ranges, short sums and numbers with an ordinal ending),
// decimals and numbers with a magnitude word, ordinals and fractions.

#include "lang/pa/reading.h"

namespace tavro::normaliser::pa {

PaCost pa_read_cardinal(std::string_view text, std::string* out);
PaCost pa_read_decimal(std::string_view text, std::string* out);
PaCost pa_read_ordinal(std::string_view text, std::string* out);
PaCost pa_read_fraction(std::string_view text, std::string* out);

// The ordinal word of a text, with the reading's cost.
PaCost pa_ordinal_words(std::string_view text, std::string* out);

} // namespace tavro::normaliser::pa
