#pragma once
// Letters and digits of any script, an ASCII character told without the
// Unicode tables (whose classes agree with ASCII's there).

#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

namespace tavro::normaliser {

// A letter: Unicode's alphabetic characters.
inline bool is_letter_any_script(char32_t c) { return c < 0x80 ? is_ascii_letter(c) : is_alphabetic(c); }

// A numeric character: digits of every script, Roman numeral letters,
// superscripts, vulgar fractions.
inline bool is_numeric_any_script(char32_t c) { return c < 0x80 ? is_ascii_digit(c) : is_numeric(c); }

// A letter or a numeric character.
inline bool is_alnum_any_script(char32_t c)
{
    return c < 0x80 ? is_ascii_alnum(c) : is_alphabetic(c) || is_numeric(c);
}

} // namespace tavro::normaliser
