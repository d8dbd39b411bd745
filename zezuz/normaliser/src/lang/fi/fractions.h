#pragma once
// Finnish fractions, alone or after a whole number, with an optional sign
// and kilogram unit: "½", "2 ¾", "1 1/2", "-⅓", "1½ kg".

#include "lang/fi/number_words.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::fi {

// The penalty is the whole number's (0 without one).
std::optional<SpelledNumber> fi_spell_fraction(std::string_view text);

// The kilogram words after a fraction, in the order they are tried; also
// words a number span may grow towards.
inline constexpr std::string_view fi_kilogram_words[] = {"kilogramma", "kg", "kilo"};

} // namespace tavro::normaliser::fi
