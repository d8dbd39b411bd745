#pragma once
// The case and plural forms of a written abbreviation and its spoken word
// ("km" "kilométer" → "km-t" "kilométert", ...), made while a word table is
// built and never while a text is read.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::hu {

using FormPairs = std::vector<std::pair<std::string, std::string>>;

// The case forms of a written and spoken pair, then (unless without_plural)
// each plural and its case forms; empty when no paradigm fits the word.
FormPairs inflect(std::string_view written, std::string_view spoken, bool without_plural);
// The case forms of an initialism, written as its last letter is named
// ("USD-t", "USD-vel") and spoken as the word is.
FormPairs inflect_by_letter_name(std::string_view abbreviation, std::string_view spoken, bool without_plural);
// What is written after the hyphen for an ending added to a stem that lost
// letters of the word ("át" → "t" after "ór" of "óra").
std::string written_suffix(std::string_view stem, std::string_view word, std::string_view ending);

} // namespace tavro::normaliser::hu
