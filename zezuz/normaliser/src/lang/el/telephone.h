#pragma once
// Greek telephone numbers, every digit spoken on its own: international
// numbers after "+", an area code in parentheses, a prefix and a hyphen.

#include "lang/el/words_mode.h"

#include <string_view>

namespace tavro::normaliser::el {

struct TelephoneWords {
    std::string words; // empty while proposing
    double extra = 0;  // -0.1 for the "+" form
};

std::optional<TelephoneWords> el_telephone(std::string_view text);
// "+30" read as "τριάντα" (greek_code) or a one-digit country code.
Words el_plus_phone(std::string_view text, bool greek_code);

} // namespace tavro::normaliser::el
