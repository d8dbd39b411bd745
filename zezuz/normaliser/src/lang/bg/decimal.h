#pragma once
// Bulgarian numbers that are not whole: decimals with a comma or point,
// fraction characters and written fractions with a whole part and sign.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// "три цяло и пет" for 3,5; none without a readable split point.
std::optional<std::string> bg_decimal_words(std::string_view text);
// No decimal is longer: a sign and two grouped numbers about their point.
inline constexpr std::size_t bg_longest_decimal = 2 * bg_longest_grouped_number + 2;

BgReadings bg_fraction_readers(std::string_view span);

} // namespace tavro::normaliser::bg
