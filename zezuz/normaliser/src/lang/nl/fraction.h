#pragma once
// Dutch fractions and mixed numbers: "3/4" is "drie kwart", "2½" "twee en
// een half", "1 3/4" "een en drie kwart".

#include "lang/nl/reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nl {

std::optional<std::string> nl_vulgar_fraction_words(std::string_view text);
std::optional<std::string> nl_spell_fraction(std::string_view text);
Readings nl_fraction_readings(std::string_view text);

// Whether the text holds "/" or a vulgar fraction character (U+00BC to
// U+00BE, U+2151 to U+215E).
bool nl_fraction_trigger(std::string_view text);

} // namespace tavro::normaliser::nl
