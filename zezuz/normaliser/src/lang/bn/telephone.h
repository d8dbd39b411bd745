#pragma once
// Telephone numbers, every digit spoken: an area code in parentheses, an
// international number after "+", a national number after a zero.

#include "lang/bn/readings.h"

namespace tavro::normaliser::bn {

void bn_propose_telephone(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
