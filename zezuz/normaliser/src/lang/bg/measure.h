#pragma once
// Bulgarian measures: a number and a unit, a percent or per-mille sign, with
// the number in the unit's gender and the unit in its singular or count form.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// Digits and number punctuation only (an empty text is numeric).
bool bg_is_numeric_text(std::string_view text);
// Whether some unit's written form ends with the character.
bool bg_is_unit_end(char32_t c);

// Digits, a space and a unit: lazy candidates; anything else is read.
void bg_measure_reader(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out);
// The words of a lazy measure candidate; none leaves it empty.
std::optional<std::string> bg_measure_render(std::string_view span);

} // namespace tavro::normaliser::bg
