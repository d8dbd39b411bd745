#pragma once
// Odia readings of electronic forms in a span without spaces: powers of x
// and y, web names and addresses, e-mail addresses, versions, dotted
// numbers and codes of letters and digits. Latin letters stay as written;
// digits and symbols are spoken in Odia.

#include "lang/or/numbers.h"

#include <string_view>

namespace tavro::normaliser::odia {

OrReadings or_electronic_readings(std::string_view span);

} // namespace tavro::normaliser::odia
