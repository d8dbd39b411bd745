#pragma once
// Kannada written forms that are neither plain numbers, dates nor amounts:
// abbreviations and initialisms, Roman numerals beside a context word or
// with an ordinal ending, card, account, PIN and telephone numbers,
// electronic addresses and paths, powers, dotted numbers, unit expressions
// with power marks, and codes of letters and digits.

#include "lang/kn/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::kn {

void kn_tag_other(std::string_view chunk, KnReadings& out);
// Whether a chunk may grow over its first space for these readers.
bool kn_other_may_continue(std::string_view chunk);
// The names of the letters of a Latin-letter text: "Ab" → "ಎ ಬಿ".
std::optional<std::string> kn_spell_letters(std::string_view text);

// The readers, in the order kn_tag_other runs them.
void kn_abbreviation_readings(std::string_view chunk, KnReadings& out);
void kn_initialism_readings(std::string_view chunk, KnReadings& out);
void kn_roman_readings(std::string_view chunk, KnReadings& out);
void kn_telephone_readings(std::string_view chunk, KnReadings& out);
void kn_electronic_readings(std::string_view chunk, KnReadings& out);
void kn_power_readings(std::string_view chunk, KnReadings& out);
void kn_dotted_readings(std::string_view chunk, KnReadings& out);
void kn_unit_expression_readings(std::string_view chunk, KnReadings& out);
void kn_mixed_code_readings(std::string_view chunk, KnReadings& out);

bool kn_symbol_allowed(char32_t c, std::string_view kind);

} // namespace tavro::normaliser::kn
