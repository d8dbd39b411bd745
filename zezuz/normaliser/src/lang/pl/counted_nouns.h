#pragma once
// Whether the word after a Polish number is a feminine noun it counts, so
// that the number reads "dwie", "jedna" ("dwie siostry", "jedna osoba"),
// and the preposition before a number, whose case it takes ("do pięciu
// osób", "w drugim rozdziale").

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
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

// The case an ordinal takes after a preposition, read off the preposition
// and the noun's ending ("w 2. rozdziale", "do 3. klasy", "przed 2.
// rundą", "w XIX wieku"); none where it keeps the nominative.
enum class OrdinalCase : std::uint8_t { nominative, genitive, locative, instrumental, accusative };

struct CaseAndGender {
    OrdinalCase ordinal_case = OrdinalCase::nominative;
    bool feminine = false;
};

std::optional<CaseAndGender> pl_case_after_preposition(std::u32string_view preposition, std::u32string_view noun);
// The ordinal of digits in the case and gender its preposition and noun ask.
std::optional<std::string> pl_ordinal_in_case(std::string_view digits, const CaseAndGender& c);
// The ordinal of digits before a noun of a place in an order in the case
// its preposition asks ("w 5 klasie" is "w piątej klasie", "do 3 piętra"
// "do trzeciego piętra"), or none.
std::optional<std::string> pl_ordinal_before_noun(std::string_view digits, std::span<const char32_t> chars,
                                                  std::size_t start, std::size_t end);

} // namespace tavro::normaliser::pl
