#pragma once
// Agreement of a number with the noun it counts: a language gives the form
// its cardinal words take before a word ("dois" before "horas" is "duas"),
// and the sentence verbaliser reads each lone cardinal followed by a word in
// that form.

#include "tag/token_text.h"

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// The cardinal's words as the counted word wants them, or none to keep
// them. The word comes without the punctuation that ends it, and is empty
// where the cardinal ends the sentence (before its closing marks alone).
using CountedNounForm = std::optional<std::string> (*)(std::string_view number, std::string_view noun);

// Where a cardinal stands: the word before it as written (empty at the
// sentence's start or after anything but a word), the word it counts as
// CountedNounForm has it, and the word after that one as written (empty
// where there is none). Where the word before joins this cardinal to an
// earlier counted one ("1 Schwester und 1 Bruder"), the word before that
// earlier cardinal as written, else empty.
struct CountedNounPlace {
    std::string_view before;
    std::string_view noun;
    std::string_view after;
    std::string_view before_joined = {};
    // Whether the cardinal is the first item of the sentence, past the
    // quotes and brackets that open it.
    bool opens = false;
};

// The cardinal's words as the counted word in its place wants them, or none
// to keep them.
using CountedNounPlaceForm = std::optional<std::string> (*)(std::string_view number, const CountedNounPlace& place);

// The items with every tokens { cardinal { integer } } read in the form the
// tokens { name } after it (or the sentence's end) wants; none when no cardinal
// changes, so that the caller verbalises the items it has.
std::optional<TokenItems> agree_with_counted_nouns(const TokenItems& items, CountedNounForm form);
std::optional<TokenItems> agree_with_counted_nouns(const TokenItems& items, CountedNounPlaceForm form);

// The items spoken by verbalize, after agree_with_counted_nouns where it
// changes any cardinal, else as they are.
template <class Form, class Verbalize>
std::optional<std::string> verbalize_with_counted_nouns(const TokenItems& items, Form form, Verbalize&& verbalize)
{
    if (const std::optional<TokenItems> agreed = agree_with_counted_nouns(items, form))
        return verbalize(*agreed);
    return verbalize(items);
}

// A lone half ("1/2" read as its numerator and denominator words alone,
// "un" "medio") as the words around it want it: "media" before "hora";
// words_before set where it takes in the word before it too ("del 1/2 de
// los votos" is "de la mitad de los votos").
struct HalfReading {
    std::string words;
    bool words_before = false;
};
struct HalfWords {
    std::string_view numerator;
    std::string_view denominator;
    // The half's reading in its place (the counted word as CountedNounForm
    // has it), or none to keep it.
    std::optional<HalfReading> (*form)(const CountedNounPlace& place);
};

// The items with every lone half read as half.form has it, as a plain
// word (capitalised where the word it takes in was); none when none changes.
std::optional<TokenItems> agree_halves_with_counted_nouns(const TokenItems& items, const HalfWords& half);

// The words of text split at spaces, each changed by change (which returns
// none to keep a word), joined again; none when nothing changed. Words
// from the first index first on.
std::optional<std::string> change_words(std::string_view text, std::size_t first,
                                        std::optional<std::string> (*change)(std::string_view word));

// The index of the first word after the last word of text that scale
// accepts (0 when none does): the words whose agreement is the noun's,
// where a scale word ("millones") takes the agreement of its own.
std::size_t words_after_scale(std::string_view text, bool (*scale)(std::string_view word));

// The text after its last space.
std::string_view last_word(std::string_view text);

// Whether words holds word.
bool is_listed(std::span<const std::string_view> words, std::string_view word);

// The word with a first ASCII capital made small ("Horas" is "horas").
std::string ascii_lower_first(std::string_view word);

// Whether word ends with any of endings.
bool ends_with_any(std::string_view word, std::initializer_list<std::string_view> endings);

} // namespace tavro::normaliser
