#pragma once
// Quantities with a unit (৫ কিমি, 2.5kg, 5-10 km/h, 25°C) and dimensions
// (10x20).

#include "lang/bn/readings.h"

#include <optional>

namespace tavro::normaliser::bn {

void bn_propose_measure(std::string_view span, std::size_t end, ReadingSink& sink);

// The byte end of the longest unit key that starts at byte at of the text;
// none where no key starts there.
std::optional<std::size_t> bn_unit_key_end(std::string_view text, std::size_t at);
// Whether no unit key is empty or begins with a digit or a mark a number
// reads through, so that the first unit character marks where a unit
// starts.
bool bn_unit_keys_clean();
// Whether the text ends with a unit key after a text holding a digit (less
// the spaces before the unit), as a quantity does.
bool bn_digits_before_unit(std::string_view text);
// Whether the text ends with a unit key.
bool bn_ends_with_unit(std::string_view text);

} // namespace tavro::normaliser::bn
