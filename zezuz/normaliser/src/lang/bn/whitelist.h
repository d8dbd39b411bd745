#pragma once
// Abbreviations and signs always spoken with fixed words (ডা., কিমি, ©).

#include "lang/bn/readings.h"

namespace tavro::normaliser::bn {

// A whole span that is a written whitelist form.
void bn_propose_whitelist(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
