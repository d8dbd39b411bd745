#pragma once
// Punjabi amounts of money: a currency sign or code before or after the
// amount, magnitude words, minor units, signs, per-unit endings and ranges
// of two amounts.

#include "lang/pa/reading.h"

namespace tavro::normaliser::pa {

PaCost pa_read_money(std::string_view text, std::string* out);
// Numbers with a unit, ranges with one unit and dimensions (2x3).
PaCost pa_read_measure(std::string_view text, std::string* out);
// Telephone numbers with a country code, an area code or a leading zero.
PaCost pa_read_telephone(std::string_view text, std::string* out);
// Digit groups apart by spaces, "-" or ".": the first of at least
// least_first characters, the others of at least two, least to most digits
// in all; their digits read one by one.
std::optional<std::string> pa_read_digit_groups(std::string_view text, std::size_t least, std::size_t most,
                                                std::size_t least_first);

// Whether the money reader could still read the text once it grows.
bool pa_money_viable(std::string_view text);

} // namespace tavro::normaliser::pa
