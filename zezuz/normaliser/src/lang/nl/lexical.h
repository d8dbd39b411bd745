#pragma once
// Letter-led forms that are no numbers on their own: abbreviations and
// signs (the core's nl_abbreviation_map()), letter codes that look like
// Roman numerals ("XL"), names with a regnal number ("Willem III"), book
// parts ("Hoofdstuk XII") and centuries ("XIXe eeuw").

#include "lang/nl/reading.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::nl {

std::optional<std::string_view> nl_abbreviation_lookup(std::string_view text);

// The value of one of the Roman numerals I to XXI, in capitals.
std::optional<unsigned> nl_roman_value(std::string_view text);
bool nl_is_regnal_name(std::string_view word);
// "Hoofdstuk", "deel", ..., "jaren": words a number may follow in one span.
bool nl_is_number_lead_word(std::string_view word);

// "XL", "CD" and "MIX" (capitals only) letter by letter: "X L".
std::optional<std::string_view> nl_spelled_letter_code(std::string_view text);

// Restricted (from the ordinal step): no letter codes, no regnal reading of
// "Peter" and "Alexander", no "Klasse", and a book part keeps its capital.
Readings nl_lexical_readings(std::string_view text, bool restricted);

} // namespace tavro::normaliser::nl
