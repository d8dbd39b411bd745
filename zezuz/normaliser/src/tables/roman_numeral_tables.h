#pragma once
// Words that make a following Roman numeral a number (a ruler's name, chapter,
// part, world war ...) and the Urdu readings of the numerals. Built on first
// use; look-ups are exact.

#include "tables/text_tables.h"

namespace tavro::normaliser {

// A numeral with an Urdu ordinal ending, split into the numeral and the
// ordinal word it is read as.
struct RomanOrdinal {
    std::string_view numeral;
    std::string_view ordinal_word;

    bool operator==(const RomanOrdinal&) const = default;
};
using RomanOrdinalMap = std::unordered_map<std::string_view, RomanOrdinal>;

const TextSet& ka_monarch_names();          // 72 Georgian and Latin-script names
const TextSet& kn_numbered_context_words(); // 20 Kannada words
const TextSet& ur_numbered_context_words(); // 13 Urdu words
// Written context word (Urdu or English) to the Urdu word spoken for it.
const TextMap& ur_numbered_context_map();
// "I" to "C" in standard subtractive form to the Urdu cardinal word.
const TextMap& ur_roman_numeral_words();
// "IVواں" to ("IV", "چوتھا") and the like.
const RomanOrdinalMap& ur_roman_ordinal_map();

} // namespace tavro::normaliser
