#pragma once
// Punjabi words read in their context: abbreviations, number signs and
// initialisms; Roman numerals beside a keyword or with an ordinal ending;
// powers, versions and mixed codes spelled out.

#include "lang/pa/reading.h"

namespace tavro::normaliser::pa {

PaCost pa_read_abbreviation(std::string_view text, std::string* out);
PaCost pa_read_roman(std::string_view text, std::string* out);
PaCost pa_read_context(std::string_view text, std::string* out);

// Whether the abbreviation reader may still read the text once it grows.
bool pa_abbreviation_viable(std::string_view text);
// Whether the Roman numeral reader may still read a text that starts with
// a keyword.
bool pa_roman_keyword_viable(std::string_view text);

// The name of a Latin letter of either case.
std::optional<std::string_view> pa_letter_name(char32_t c);
// Up to three characters as a number, longer runs digit by digit.
PaCost pa_short_number_words(std::string_view text, std::string* out);

} // namespace tavro::normaliser::pa
