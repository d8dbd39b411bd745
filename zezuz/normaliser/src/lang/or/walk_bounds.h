#pragma once
// Where the tagger's walk over spaces may stop early: a word that begins
// with a digit after a space continues some reading only after a digit
// group that may still grow (Western threes or Indian twos, at most
// thirteen digits), after a word that joins two sides (a dash, "to", "×",
// a month name, a currency), or in a telephone number. Any other span
// that runs on into such a word is read by nothing, nor is any longer one.

#include <string_view>

namespace tavro::normaliser::odia {

// Whether a word that begins with a digit may follow the span's text,
// which ends with the space before it.
bool or_digit_word_may_follow(std::string_view text);

} // namespace tavro::normaliser::odia
