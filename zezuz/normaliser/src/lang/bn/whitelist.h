#pragma once
// Abbreviations and signs always spoken with fixed words (ডা., কিমি, ©),
// acronyms of single capitals (U.S.A), and "§", "©" or a number sign
// before a number (নং ৫).

#include "lang/bn/readings.h"

namespace tavro::normaliser::bn {

// A whole span that is a whitelist form, an acronym or a sign and a number.
void bn_propose_whitelist(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
