#pragma once
// Whether the word after a Polish number is a feminine noun it counts, so
// that the number reads "dwie", "jedna" ("dwie siostry", "jedna osoba"),
// and the preposition before a number, whose case it takes ("do pięciu
// osób", "w drugim rozdziale").

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::pl {

// digits: the number read; chars from end: what follows it.
bool pl_counts_feminine(std::string_view digits, std::span<const char32_t> chars, std::size_t end);

// The word before pos, one or more spaces back, with a capital first
// letter made small; empty where no word stands there.
std::u32string pl_word_before(std::span<const char32_t> chars, std::size_t pos);
bool pl_is_one_of(std::u32string_view word, std::initializer_list<std::u32string_view> words);
// Whether a preposition of the genitive stands before pos ("do 5 osób",
// "od 3 lat", "około 20 minut").
bool pl_after_genitive_preposition(std::span<const char32_t> chars, std::size_t pos);
// Whether the word after end is a feminine noun in the genitive singular
// ("osoby", "godziny", "nocy"), which one counts as "jednej".
bool pl_genitive_feminine_noun(std::span<const char32_t> chars, std::size_t end);

} // namespace tavro::normaliser::pl
