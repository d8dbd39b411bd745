#pragma once
// Codes that are neither plain numbers nor words: versions ("v2.1.3"),
// dotted numbers ("1.2.3"), squared and cubed lengths ("cm²"), powers
// ("x^2", "x^-3") and letter-and-digit codes ("A4", "B-52"), spoken piece
// by piece with Arabic names for Latin letters.

#include "lang/ar/module.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::ar {

extern const ArModule serial_module;

// ASCII digits: one to three as a number, longer or zero-led ones digit by
// digit; "صفر" for none.
std::string ar_serial_number_words(std::string_view digits);
// One to three ASCII letters by their names; anything else as written.
std::string ar_serial_letter_words(std::string_view letters);

} // namespace tavro::normaliser::ar
