#pragma once
// Dutch ordinals: the words ("eerste", "honderdeerste", "drie miljoenste")
// and the readings of written ordinals ("1e", "2de", "21ste", "5.").

#include "lang/nl/reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nl {

// 1..999 (none for 0).
std::optional<std::string> nl_ordinal_words(std::uint32_t value);
// 1 to 9 digits without a leading zero: below a million, or exact millions.
std::optional<std::string> nl_spell_ordinal(std::string_view digits);

// The readings of a value nl_spell_ordinal accepts, canonical ones at 0.
Readings nl_ordinal_number_readings(std::uint64_t value);
// The restricted lexical readings of the text, then its ordinal readings.
Readings nl_ordinal_step(std::string_view text);

} // namespace tavro::normaliser::nl
