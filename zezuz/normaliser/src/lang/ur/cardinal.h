#pragma once
// Whole numbers written with digits: plain ("1234"), grouped in threes
// ("1,234") or in the lakh way ("12,34,567"), with leading zeros ("007",
// read digit by digit) and an optional minus sign.

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

inline constexpr std::int64_t ur_cardinal_weight = 1'100'000;

// Reports every cardinal reading that starts at pos.
void ur_cardinal_tagger(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink);

} // namespace tavro::normaliser::ur
