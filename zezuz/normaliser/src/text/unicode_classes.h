#pragma once
// Character classes of Unicode 15.0.0, built once from generated range texts.

#include "text/word_table.h"

#include <optional>

namespace tavro::normaliser {

const CharRanges& unicode_digit_ranges();       // Nd: 64 ranges, 680 code points
const CharRanges& unicode_word_ranges();        // L, N and U+005F: 748 ranges
const CharRanges& unicode_punctuation_ranges(); // P: 191 ranges, 842 code points
const CharRanges& unicode_lowercase_ranges();   // the Lowercase property
const CharRanges& unicode_alphabetic_ranges();  // the Alphabetic property: 732 ranges
const CharRanges& unicode_numeric_ranges();     // Nd, Nl and No: 137 ranges, 1,831 code points

bool is_decimal_digit(char32_t cp);
bool is_word_char(char32_t cp);
bool is_lowercase_letter(char32_t cp);
bool is_alphabetic(char32_t cp);
// A character of a numeric category (Nd, Nl, No): digits, Roman numeral
// letters, superscripts, vulgar fractions.
bool is_numeric(char32_t cp);
// The digit's value 0-9; cp must be a decimal digit.
unsigned digit_value(char32_t cp);
// The Unicode lowercase form when it is one character (the code point itself
// when it has no mapping); none when it lower-cases to several characters.
std::optional<char32_t> lowercase_of(char32_t cp);

} // namespace tavro::normaliser
