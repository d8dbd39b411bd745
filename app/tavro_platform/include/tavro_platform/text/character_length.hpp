#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// One character as the author sees it (a grapheme cluster: a letter and the
// marks drawn over it, an emoji joined of several) is shaped by Pango as one
// piece each time its paragraph is laid out, in time that grows with the
// square of its code points: a letter with 5,000 accents takes a quarter of
// a second, with 40,000 a minute. What holds text that is laid out (a
// document, a label) tells such a character apart here.
namespace tavro::platform {

// The most code points one character may hold. A paragraph with a character
// of 2,000 opens in a view in 46 ms and a key typed beside it lays out in
// 14 ms; this many leaves room for a slower machine and a larger font, and
// no written language builds characters nearly so long.
inline constexpr std::size_t kLongestCharacter = 1'000;

// A character of more code points than this is long: a letter and the 30
// marks that Unicode's stream-safe text lets follow it, more than any
// written language builds (the longest run of marks in thousands of real
// files is 21). A paragraph's long characters, each one's length squared
// and summed, may cost at most what one of kLongestCharacter costs: 39
// letters with 999 accents each held each key for a sixth of a second where
// one took 16 ms, and 39 with 159 each take 16 ms too.
inline constexpr std::size_t kLongCharacter = 31;

// Whether the text holds characters longer than a paragraph may hold, as
// Pango finds characters: one of more than kLongestCharacter code points,
// or long ones that cost more together. Text that is not valid Unicode has
// none, as Pango shows it escaped.
bool holdsCharacterTooLong(std::u16string_view text);
bool holdsCharacterTooLong(std::string_view utf8);

// The text as a label may show it: where its characters are longer than a
// paragraph may hold, each long one cut to its first kLongCharacter code
// points.
std::string withLongCharactersCut(std::string_view utf8);

// Such characters as a sentence names them ("characters of more letters and
// marks than …"), for the sentences that say why a text is not taken.
std::string characterTooLongPhrase();

}  // namespace tavro::platform
