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

// Whether the text holds a character of more than kLongestCharacter code
// points, as Pango finds characters. Text that is not valid Unicode has
// none, as Pango shows it escaped.
bool holdsCharacterTooLong(std::u16string_view text);
bool holdsCharacterTooLong(std::string_view utf8);

// The text as a label may show it: each character longer than
// kLongestCharacter cut to its first kLongestCharacter code points.
std::string withLongCharactersCut(std::string_view utf8);

// Such a character as a sentence names it ("a character of more than 1,000
// letters and marks …"), for the sentences that say why a text is not
// taken.
std::string characterTooLongPhrase();

}  // namespace tavro::platform
