#pragma once
// Whole numbers and ordinals typed as words ("kettőezer-huszonegy",
// "huszonegyedik"): which texts are complete spelled numbers, and what
// weight their reading takes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tavro::normaliser::hu {

// Whether a spelled number or ordinal can begin with c (lower case only):
// the first letters of the words of 1..999, of the scale words, of the
// ordinal forms, and "{" of the "{word}" placeholder.
bool starts_spelled_number(char32_t c);

// Whether c may stand inside a spelled number: a Hungarian letter, a space,
// a hyphen or a brace of "{word}".
bool in_spelled_number(char32_t c);

// Whether a word (no space or hyphen in it) is made of number words and
// scale words alone ("kettőezer", "egy", "{word}"), as every word of a
// spelled number is but the last of an ordinal: a word that is not ends
// every spelled ordinal that would go on past it. A word longer than any
// spelled ordinal is none.
bool made_of_number_words(std::u32string_view word);

// The weight adjustment of a complete spelled whole number ("nulla",
// "huszonegy", "millió-kettő", "kettőezer huszonegy"): -1000 for each group
// of one from the millions up, as number_adjustment gives for its value.
// None when the text is no such number ("egymillió", "ezer egy").
std::optional<std::int64_t> spelled_number_cost(std::u32string_view text);

// The same for an ordinal typed as words ("első", "huszonegyedik",
// "kettőezredik"): valid when its cardinal form is a spelled number whose
// ordinal is the text again; "egyedik" is not ("egy" gives "első").
std::optional<std::int64_t> spelled_ordinal_cost(std::u32string_view text);

// "{word}" stands for a group of one from the millions up, so a spelled
// number holds it at most once for each of the six scale words from
// "millió" to "trilliárd".
inline constexpr std::size_t most_placeholders = 6;

// The most characters a valid spelled ordinal can take: a scan for one
// that has gone this far finds nothing further.
std::size_t longest_spelled_ordinal();

} // namespace tavro::normaliser::hu
