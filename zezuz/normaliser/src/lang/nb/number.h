#pragma once
// Norwegian number words: cardinals up to 999 999 999 999 999 (with a neuter
// one), ordinals, the alternative wordings with "ett hundre" and "ett tusen",
// and the parser of digits grouped by spaces or full stops.

#include "lang/nb/reading.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nb {

// At most fifteen ASCII digits, grouped in threes after the first group by
// spaces or full stops (mixed freely); no leading zero on several digits.
std::optional<std::uint64_t> nb_parse_grouped_digits(std::string_view text);
// Appends the words of 0 to 1999.
void nb_spell_hundreds(std::string& out, unsigned value, bool neuter);
// The words of a grouped number; neuter where the counted noun is neuter.
std::optional<std::string> nb_spell_cardinal(std::string_view text, bool neuter = false);
// The ordinal of ungrouped digits: 0-999 but the round hundreds, 1000 and
// 1 000 000.
std::optional<std::string> nb_spell_ordinal(std::string_view text);
// The cardinal and its wordings with "ett hundre" and "ett tusen", 0.1 each.
Readings nb_cardinal_variants(std::string_view text);

// The text of a whole number.
std::string nb_decimal_text(std::uint64_t value);

} // namespace tavro::normaliser::nb
