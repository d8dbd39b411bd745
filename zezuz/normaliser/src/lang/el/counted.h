#pragma once
// The gender of the word a Greek number counts ("3 ώρες", "2-3 αγώνες"),
// and the number's words in the form that word wants.

#include <string>
#include <string_view>

namespace tavro::normaliser::el {

enum class ElCountedGender { neuter, feminine, masculine, masculine_object };

// The gender of word (lower-case Greek letters) after a number: a singular
// noun after exactly one, else a plural one. Neuter for any word not known
// as a feminine or masculine noun, which keeps the number's own words.
ElCountedGender el_counted_gender(std::u32string_view word, bool one);

// Whether the cardinal's words hold one that changes with the noun's gender
// ("ένα", "τρία", "τέσσερα", "χίλια", the hundreds from 200).
bool el_may_agree(std::string_view words);

// The cardinal's words, or a range of them joined by " έως ", each end in
// the form of gender.
std::string el_counted_words(std::string_view words, ElCountedGender gender);

} // namespace tavro::normaliser::el
