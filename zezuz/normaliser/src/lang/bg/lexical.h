#pragma once
// Bulgarian lexical forms: abbreviations, symbols, power expressions,
// numbered references, years after "©", Roman numerals after titles and
// rulers, centuries, and telephone-style digit groups.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// Whether some abbreviation, symbol, power expression or number prefix
// begins with the whole text.
bool bg_is_lexical_prefix(std::string_view text);
// Whether the span begins with a number prefix ("No.", "§") or "©".
bool bg_starts_numbered(std::string_view span);
// Whether the text is the first word of an abbreviation written with a space.
bool bg_is_abbreviation_head(std::string_view text);

// Abbreviations, symbols, powers, numbered references, "©" years (kind 0).
BgReadings bg_lexical_readers(std::string_view span);
// Roman-looking letters, titles and rulers with a numeral, centuries
// (kind 1000).
BgReadings bg_roman_readers(std::string_view span, bool before_final_stop);
// A century in figures before "век" or "в." ("20 в."), as its ordinal.
BgReadings bg_century_in_figures_readers(std::string_view span, bool before_final_stop);
// Digit groups apart by spaces, "-" or "." (kind 5000).
BgReadings bg_telephone_reader(std::string_view span);

} // namespace tavro::normaliser::bg
