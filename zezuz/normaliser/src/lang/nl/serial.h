#pragma once
// Dutch codes of letters and digits ("AB-123", "B2.0", "12/34") and
// single-letter powers ("x²", "n^10"): letters as written, digit groups as
// numbers or digit by digit, full stops inside digits as "punt".

#include "lang/nl/reading.h"

#include <string_view>

namespace tavro::normaliser::nl {

Readings nl_serial_part_readings(std::string_view digits);
Readings nl_serial_readings(std::string_view text);

} // namespace tavro::normaliser::nl
