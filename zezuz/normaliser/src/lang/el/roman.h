#pragma once
// Greek numerals beside a word: a ruler's name, a division word or a
// century word and a Roman numeral ("Λουδοβίκος XIV", "Κεφάλαιο IV",
// "XX αιώνας"), and a Greek alphabetic numeral after a ruler's name
// ("Κωνσταντίνος ΙΑ'").

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

Words el_recognize_roman_context(std::string_view span);
// A division word and a Roman numeral read as a masculine ordinal.
Words el_recognize_division_ordinal(std::string_view span);

} // namespace tavro::normaliser::el
