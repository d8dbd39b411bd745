#pragma once
// Kannada numbers in one chunk: cardinals, decimals, fractions (slash,
// mixed, vulgar signs, the half and quarter words), ordinals, en-dash
// ranges and numbers after "©" or "§".

#include "lang/kn/readings.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::kn {

void kn_tag_numeric(std::string_view text, KnReadings& out);

// name: "phrase" with its spaces as no-break spaces.
std::string kn_name_token(std::string_view phrase);

} // namespace tavro::normaliser::kn
