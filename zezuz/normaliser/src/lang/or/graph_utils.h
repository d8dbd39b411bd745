#pragma once
// What every Odia reader shares: digits in either script, the characters
// that end a span, and the small cuts of UTF-8 texts the readers make
// (one space off a side, splits at dashes).

#include "lang/common/minus_sign.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::odia {

// Hashes texts so that sets and maps of strings are searched with views.
struct OrTextHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// The no-break space that joins the words of one field value.
inline constexpr std::string_view or_nbsp = "\u00A0";

// An ASCII digit or an Odia digit (U+0B66 to U+0B6F).
bool or_is_digit(char32_t c);
// Its value 0 to 9; the character must be a digit.
int or_digit_of(char32_t c);
// The single characters the span matcher reads as punctuation: ASCII
// punctuation but the backslash, « », । ॥ and the dashes, quotes and
// ellipsis of U+2013 to U+2026.
bool or_is_punctuation(char32_t c);
// Where a span may start after and end before: whitespace, U+00A0 and
// the punctuation above.
bool or_is_boundary_char(char32_t c);



// Left and right side of a text cut at one place.
using OrSplit = std::pair<std::string_view, std::string_view>;
// Every dash ("-", U+2013, U+2014) from the left, from byte `from` on, with
// one space dropped on each side when trim is set.
std::vector<OrSplit> or_dash_splits(std::string_view text, std::size_t from = 0, bool trim = true);
// The first " to ", with one more space dropped on each side.
std::optional<OrSplit> or_to_split(std::string_view text);

// Appends the two texts joined by a plain space.
std::string or_join(std::string_view left, std::string_view middle, std::string_view right);

} // namespace tavro::normaliser::odia
