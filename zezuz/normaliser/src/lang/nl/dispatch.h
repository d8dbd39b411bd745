#pragma once
// Every reading of one span's text, family by family in a fixed order, with
// the penalty offsets that make one family win over another.

#include "lang/nl/emit.h"

#include <string_view>

namespace tavro::normaliser::nl {

void nl_read_span(std::string_view text, SpanEmitter& emit);
// A word of letters only: its abbreviation, "XL", "CD" or "MIX" letter by
// letter, and itself as written.
void nl_read_letter_word(std::string_view word, SpanEmitter& emit);

} // namespace tavro::normaliser::nl
