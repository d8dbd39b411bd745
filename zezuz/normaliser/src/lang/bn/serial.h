#pragma once
// Codes that mix letters, digits and a few signs: model numbers (AB12-34),
// versions (v2.1), dotted triples (1.2.3) and powers (x^2, 2^10), all
// spoken as plain words.

#include "lang/bn/readings.h"

namespace tavro::normaliser::bn {

void bn_propose_serial(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
