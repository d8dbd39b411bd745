#pragma once
// A number agreeing with the noun it counts where only the feminine changes
// its words ("dos" before "personas" stays, "doscientos" before "casas" is
// "doscientas"): the language gives its word lists and its few word
// changes, and the steps are the same for each.

#include "lang/common/counted_noun.h"
#include "language.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

struct FeminineAgreement {
    // Words that follow a number without being counted by it.
    std::span<const std::string_view> not_counted;
    // Feminine nouns the endings miss, and masculine nouns with a feminine
    // ending.
    std::span<const std::string_view> feminine_others;
    std::span<const std::string_view> masculine_others;
    std::span<const std::string_view> feminine_endings;
    // Plural words after a scale word that are not what it counts.
    std::span<const std::string_view> not_counted_plurals;
    // A scale word ("millones") counts its noun through "de".
    bool (*scale)(std::string_view word);
    // A number word's feminine form, or none to keep it.
    std::optional<std::string> (*feminine_word)(std::string_view word);
    // The last words of a number read before a feminine noun, changed in
    // place ("un" is "una").
    void (*feminine_ending)(std::string& number);
    // Endings of words that are never feminine nouns, whatever their last
    // letter: common-gender nouns of persons ("periodistas"), masculine
    // nouns of a kind ("problemas"), verbs ("reinava"); the feminine words
    // they would take in go in feminine_others.
    std::span<const std::string_view> not_feminine_endings{};
};

// Whether the noun, its first letter in either case, is feminine: neither
// a word the number does not count nor a masculine one, and listed or with
// a feminine ending and none of the endings that are never feminine.
bool feminine_noun(const FeminineAgreement& agreement, std::string_view written);

// The number's words as the noun after it wants them: followed by " de"
// after a scale word that counts a plural noun, or with the words after its
// last scale word feminine before a feminine noun; none to keep them.
std::optional<std::string> feminine_counted_form(const FeminineAgreement& agreement, std::string_view number,
                                                 std::string_view noun);

// The sentence read by the shared verbaliser, each lone cardinal in the form
// the word after it wants.
std::optional<std::string> verbalize_agreeing_sentence(const Language& language, const TokenItems& items,
                                                       CountedNounForm form);

} // namespace tavro::normaliser
