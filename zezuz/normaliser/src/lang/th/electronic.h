#pragma once
// Thai readings of electronic addresses: web addresses with a scheme,
// e-mail addresses, domain names with a known ending and dotted numeric
// addresses. Letters stay as written, digits are read one by one, and the
// separators are Thai words.

#include "lang/th/readings.h"

#include <string_view>

namespace tavro::normaliser::th {

// Readings with their own cost (1,010,000 to 1,040,000).
Readings electronic_readings(std::string_view text);

} // namespace tavro::normaliser::th
