#pragma once
// Greek number words: neuter cardinals with feminine thousands, digits one
// by one, days of a month, cardinals re-inflected for a feminine or
// masculine noun and ordinals with a case ending. Every reader that speaks
// digits goes through these; each decides alike in both words modes.

#include "lang/el/words_mode.h"
#include "text/ascii_chars.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace tavro::normaliser::el {

// 1 to 15 ASCII digits, no leading zero but in "0".
Words el_number_words(std::string_view text);
// Appends the words of 0..999, feminine hundreds and units when asked.
void el_append_below_thousand(std::string& out, unsigned n, bool feminine);
// Each digit's word; the empty text gives the empty text.
Words el_digit_words(std::string_view text);
// The day of a month, 1..31 in one or two digits ("05" too).
Words el_day_words(std::string_view text);
// The words re-inflected after the last scale word for a feminine (false)
// or masculine (true) noun.
std::string el_gendered_number_words(std::string_view words, bool masculine);
// Ordinal words of n (1..100, 1000 with ος, η or ο) with a plain case
// ending ("ος", "η", …).
Words el_ordinal_words(std::uint64_t n, std::string_view ending);


} // namespace tavro::normaliser::el
