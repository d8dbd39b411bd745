#pragma once
// Greek readings of written forms that are neither plain numbers nor dates:
// abbreviations and titles, versions, number signs, a few symbols, numbers
// before "G" or "K", letter-number designations, powers, sums and
// equalities.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

Words el_recognize_lexicon(std::string_view span);

} // namespace tavro::normaliser::el
