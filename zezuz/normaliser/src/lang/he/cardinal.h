#pragma once
// Hebrew cardinal numbers up to twelve digits in either gender, and the
// cardinal readings of a span (plain, negative, ranges and ratios, comma
// lists). Counts of thousands, millions and billions are masculine whatever
// the gender asked for.

#include "lang/he/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::he {

// The words of a number text (digits, thousands commas, or leading zeros
// read digit by digit in the feminine); none for anything else.
std::optional<std::string> he_cardinal_words(std::string_view text, bool masculine);
// Whether he_cardinal_words(text, feminine) gives words; allocates nothing.
bool he_is_plain_number(std::string_view text);
// The cardinal readings of a span in their order, all feminine; without
// words (weights only) unless asked for, so that proposing allocates nothing
// but the list.
void he_cardinal_readings(std::string_view text, bool with_words, HeReadings& out);
// The same readings agreeing with the noun after the span (the word that
// follows one space, empty if none): masculine before a masculine plural,
// and two in the form said before its noun ("שני", "שתי").
void he_cardinal_readings(std::string_view text, std::u32string_view noun, bool with_words, HeReadings& out);
// Whether a counted noun takes masculine numbers: a plural in -ים but the
// feminine ones, the masculine plurals in -ות, and a few counted singulars.
bool he_noun_is_masculine(std::u32string_view noun);
// Whether a singular noun counted by one is masculine: one without a
// feminine ending (ה, ת) but a few listed, and a few listed with one.
bool he_singular_is_masculine(std::u32string_view noun);
// Whether the word is a plural noun by its shape (-ים or -ות).
bool he_is_plural_shape(std::u32string_view noun);

} // namespace tavro::normaliser::he
