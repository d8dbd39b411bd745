#pragma once
// Written ordinals (1st, 22nd, 103rd, 11th, 1,000th, 2ⁿᵈ) as ordinal token
// text carrying the cardinal words; the verbaliser makes them ordinal words.

#include "lang/en/text_scan.h"
#include "language.h"

#include <functional>

namespace tavro::normaliser::en {

// Calls report (end after the suffix, end of the digits, cardinal words) for
// the written ordinal at start.
void en_match_ordinal(Chars chars, std::size_t start,
                      const std::function<void(std::size_t, std::size_t, const std::string&)>& report);

} // namespace tavro::normaliser::en
