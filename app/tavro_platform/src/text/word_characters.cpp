/*
 * Sorts a code point by its GLib general category into word characters, punctuation and symbols,
 * or neither: marks, separators, control and unassigned code points are in neither list, so both
 * functions return false for them.
 */
#include "tavro_platform/text/word_characters.hpp"

#include <glib.h>

namespace tavro::platform {

bool isWordCharacterBeyondAscii(char32_t c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    // Numbers that are not decimal digits count as well, so U+00BD, one half, is a word character.
    case G_UNICODE_OTHER_NUMBER: return true;
    default: return false;
  }
}

bool isPunctuationOrSymbolBeyondAscii(char32_t c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_CONNECT_PUNCTUATION:
    case G_UNICODE_DASH_PUNCTUATION:
    case G_UNICODE_CLOSE_PUNCTUATION:
    case G_UNICODE_FINAL_PUNCTUATION:
    case G_UNICODE_INITIAL_PUNCTUATION:
    case G_UNICODE_OTHER_PUNCTUATION:
    case G_UNICODE_OPEN_PUNCTUATION:
    case G_UNICODE_CURRENCY_SYMBOL:
    case G_UNICODE_MODIFIER_SYMBOL:
    case G_UNICODE_MATH_SYMBOL:
    case G_UNICODE_OTHER_SYMBOL: return true;
    default: return false;
  }
}

}  // namespace tavro::platform
