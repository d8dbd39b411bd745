#pragma once
// Hebrew cardinal numbers up to twelve digits in either gender, and the
// cardinal readings of a span (plain, negative, ranges and ratios, comma
// lists). Counts of thousands, millions and billions are masculine whatever
// the gender asked for.

#include "lang/he/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::he {

// The words of a number text (digits, thousands commas, or leading zeros
// read digit by digit in the feminine); none for anything else.
std::optional<std::string> he_cardinal_words(std::string_view text, bool masculine);
// Whether he_cardinal_words(text, feminine) gives words; allocates nothing.
bool he_is_plain_number(std::string_view text);
// The cardinal readings of a span in their order, all feminine; without
// words (weights only) unless asked for, so that proposing allocates nothing
// but the list.
void he_cardinal_readings(std::string_view text, bool with_words, HeReadings& out);

} // namespace tavro::normaliser::he
