#pragma once
// Punjabi amounts of money: a currency sign or code before or after the
// amount, magnitude words, minor units, signs, per-unit endings and ranges
// of two amounts.

#include "lang/pa/reading.h"

namespace tavro::normaliser::pa {

PaCost pa_read_money(std::string_view text, std::string* out);
// Whether the money reader could still read the text once it grows.
bool pa_money_viable(std::string_view text);

} // namespace tavro::normaliser::pa
