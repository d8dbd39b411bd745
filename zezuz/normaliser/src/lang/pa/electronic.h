#pragma once
// Punjabi electronic forms: e-mail and web addresses, paths, domain names,
// IPv4 addresses and chemical formulas written with subscript digits.

#include "lang/pa/reading.h"

namespace tavro::normaliser::pa {

PaCost pa_read_electronic(std::string_view text, std::string* out);

} // namespace tavro::normaliser::pa
