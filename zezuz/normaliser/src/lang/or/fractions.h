#pragma once
// Odia fractions: the common fractions' own words, a/b for denominators 2
// to 10, the counting forms with a half or a quarter (ଦେଢ଼, ଅଢ଼େଇ, ସାଢ଼େ,
// ସୱା, ପୌଣେ) and whole-and-part readings of mixed numbers.

#include "lang/or/numbers.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::odia {

std::optional<std::string> or_common_fraction_words(std::string_view text);
std::optional<std::string> or_simple_fraction_words(std::string_view text);
OrReadings or_fraction_readings(std::string_view text);

} // namespace tavro::normaliser::odia
