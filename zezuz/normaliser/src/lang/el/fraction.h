#pragma once
// Greek fractions, mixed numbers and ratios: an ordinal denominator where
// Greek has one (ένα τρίτο, τρία τέταρτα), else "προς", which weighs more.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

struct FractionWords {
    std::string words; // empty while proposing
    double extra = 0;  // 0 for an ordinal reading, 0.5 for "προς"
};
using Fraction = std::optional<FractionWords>;

Fraction el_fraction_words(std::string_view text);
Words el_ratio_words(std::string_view text);
Fraction el_mixed_fraction_words(std::string_view text);
Fraction el_recognize_fraction(std::string_view span);
Words el_recognize_ratio(std::string_view span);
// The integer before byte offset p of the span (after its sign) and the
// fraction, or in ratio mode the ratio, from there.
Fraction el_split_fraction_words(std::string_view span, std::size_t p, bool ratio_mode);

} // namespace tavro::normaliser::el
