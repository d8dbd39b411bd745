#pragma once
// Every reading of one span's text, family by family in a fixed order, with
// the penalty offsets that make one family win over another.

#include "lang/nl/emit.h"

#include <cstddef>
#include <string_view>

namespace tavro::normaliser::nl {

void nl_read_span(std::string_view text, SpanEmitter& emit);

// A span of marks alone (no letter, digit or white space) is read only as
// written once it is longer than this, in bytes: its only other readings
// are the abbreviations of one sign ("&", "~", "§", "©", "±"), and every
// other reader wants a letter or a digit.
inline constexpr std::size_t nl_longest_mark_reading = 2;

// A word of letters only: its abbreviation, "XL", "CD" or "MIX" letter by
// letter, and itself as written.
void nl_read_letter_word(std::string_view word, SpanEmitter& emit);

} // namespace tavro::normaliser::nl
