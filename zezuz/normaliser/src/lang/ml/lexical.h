#pragma once
// Written forms spoken as words: abbreviations and dotted initialisms,
// powers, "COVID-19" and "H2O", codes of letters and digits ("KL-07"),
// dotted numbers ("v2.0"), and Roman numerals beside a noun that takes a
// number ("ഭാഗം IV", "II-ാം").

#include "lang/ml/readings.h"

#include <string_view>

namespace tavro::normaliser::ml {

// A name reading of words, every space a no-break space.
void ml_push_word_reading(std::string_view words, std::uint64_t weight, std::int32_t kind, MalayalamReadings& out);
// Whether a number may follow or precede the noun ("ഭാഗം", "ലോക മഹായുദ്ധം").
bool ml_is_numbered_noun(std::string_view text);

void ml_abbreviation_readings(std::string_view text, MalayalamReadings& out);
// "10:30-ന്", "9:15ന്": a clock time with a case ending.
void ml_clock_with_ending_readings(std::string_view text, MalayalamReadings& out);
void ml_spoken_form_readings(std::string_view text, MalayalamReadings& out);
void ml_roman_readings(std::string_view text, MalayalamReadings& out);

} // namespace tavro::normaliser::ml
