#pragma once
// Bulgarian numbers that are not whole: decimals with a comma or point,
// fraction characters and written fractions with a whole part and sign.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// "три цяло и пет" for 3,5; none without a readable split point.
std::optional<std::string> bg_decimal_words(std::string_view text);

BgReadings bg_fraction_readers(std::string_view span);

} // namespace tavro::normaliser::bg
