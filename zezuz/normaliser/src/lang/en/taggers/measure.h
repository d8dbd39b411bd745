#pragma once
// Quantities with a unit or a similar word: a decimal number and a unit or
// suffix (2.5 km/h, 101.1 FM, 1.5x), a whole number, range or dimension and
// a unit (5 kg, 5-10 kg, 2 x 4 m), a fraction and a unit (3 1/2 miles), a
// unit alone (per hour) and letters before a number (COVID-19). Each form's
// number is also the form filter's value; form 6 reads street addresses and
// form 7 equations.

#include "lang/en/text_scan.h"
#include "language.h"

#include <functional>
#include <string>

namespace tavro::normaliser::en {

// Calls found (end, cost, words) for every number or number range at pos,
// whatever follows it (4*2, 2x3 and 1-2 are single terms).
void en_number_terms(Chars chars, std::size_t pos,
                     const std::function<void(std::size_t, std::int64_t, std::string)>& found);

} // namespace tavro::normaliser::en
