#pragma once
// What a measure reads around a number besides a plain unit: a dash, a
// second number and a unit ("5–10 km"), letters written against a decimal
// ("98,5FM", "2,5x", "2,5-procentig"), and a word with a dash before a
// decimal ("A-4,5").

#include "lang/common/reading_sink.h"
#include "lang/sv/taggers.h"

namespace tavro::normaliser::sv {

// One number of a range: a whole number, with fraction digits when
// fraction_length is not 0, and its sign.
struct SvRangeNumber {
    SvCardinalMatch integer;
    std::size_t fraction_start = 0;
    std::size_t fraction_length = 0;
    bool negative = false;
};

// After the first number of a range, ending at pos: a dash (with a blank on
// both sides or on neither), the second number and every unit after it
// (code 603). The neuter flag chooses the "ett" units.
void sv_match_range_tail(SvText text, std::size_t pos, bool neuter, const SvRangeNumber& first, ReadingSink& sink);

// "AM" or "FM", "x" or "X", or a dash and letters, written right after the
// decimal (codes 607 to 610).
void sv_offer_decimal_suffix_units(SvText text, const SvDecimalReading& reading, ReadingSink& sink);

// The word text[first..last] (its dash included) spoken before the decimal
// that follows it (code 611).
void sv_offer_unit_before_decimal(SvText text, std::size_t first, std::size_t last, const SvDecimalReading& reading,
                                  ReadingSink& sink);

} // namespace tavro::normaliser::sv
