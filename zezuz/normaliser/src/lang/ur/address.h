#pragma once
// Addresses read whole as one measure token: a short list of words and
// numbers before a province or a city (and a postal code), or the words,
// numbers, ordinals, codes and letters around a street word.

#include "lang/common/reading_sink.h"

#include <span>

namespace tavro::normaliser::ur {

// No address is read over more characters than this from its start.
inline constexpr std::size_t ur_longest_address = 256;

// Reports the address readings of chars[pos, end) for every end up to the
// end of chars where ends_here(end) holds, each ending there.
void ur_address_readings(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink,
                         const std::function<bool(std::size_t)>& ends_here);

} // namespace tavro::normaliser::ur
