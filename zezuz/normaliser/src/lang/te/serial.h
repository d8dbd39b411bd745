#pragma once
// The serial reader's letter test and its guard against other classes.

#include <string_view>

namespace tavro::normaliser::te {

// Telugu letters, vowel signs, the virama and the other marks of U+0C00..U+0C7F.
bool te_is_telugu_letter(char32_t c);
// Whether a text without whitespace belongs to another class (a measure,
// money, a date, a dimension, ...), so that no serial reading is offered.
bool te_serial_excluded(std::string_view text);

} // namespace tavro::normaliser::te
