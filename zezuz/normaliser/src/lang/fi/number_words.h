#pragma once
// Finnish number words: digit strings, plain or grouped in threes, spoken
// as cardinals, ordinals, decimals or digit by digit. Every Finnish reader
// spells its numbers here; a text that is not the asked shape gives none.

#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::fi {

// The words of a number and the penalty a reading adds to its score: 0.01
// when the digits were grouped with separators, else 0.
struct SpelledNumber {
    std::string words;
    double penalty = 0.0;
};

struct GroupedInteger {
    std::uint64_t value = 0;
    double penalty = 0.0;
};

// Appends the words of 0..999 (nothing for 0); 1000 or more is a fault.
void fi_spell_below_thousand(std::uint32_t n, std::string& out);
std::string fi_below_thousand_words(std::uint32_t n);

// At most twelve digits, plain or in groups of three after a head of one to
// three, apart by a space, ",", "." or a no-break space; no leading zero.
std::optional<GroupedInteger> fi_parse_grouped_integer(std::string_view text);
std::optional<SpelledNumber> fi_spell_cardinal(std::string_view text);
// Digit by digit; the empty text gives the empty words.
std::optional<std::string> fi_spell_digits(std::string_view text);
// The nominative ordinal of 1..99, 100, 200, 1000 and 1,000,000.
std::optional<std::string> fi_spell_ordinal(std::string_view text);
// An optional sign, a cardinal, "," or "." and digits.
std::optional<SpelledNumber> fi_spell_decimal(std::string_view text);
// The penalty of the first run of digits and separators in the text.
double fi_first_number_penalty(std::string_view text);

// The text without one leading "-" or U+2212, and whether one was there.
struct Unsigned {
    bool negative = false;
    std::string_view rest;
};
Unsigned fi_strip_sign(std::string_view text);
inline constexpr std::string_view fi_minus_words = "miinus ";

// The value of one or two ASCII digits.
std::optional<std::uint32_t> fi_small_value(std::string_view text);

} // namespace tavro::normaliser::fi
