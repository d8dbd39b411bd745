#pragma once
// What every Dutch reader returns: spoken forms with their penalties, in an
// order the tagger relies on (rendering reads the same list again and takes
// the reading that was proposed), and the small text tests the readers
// share. Positions and lengths are UTF-8 bytes.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

namespace tavro::normaliser::nl {

struct Reading {
    std::string text; // spoken words, plain spaces between them
    double penalty;   // lower is better
};
using Readings = std::vector<Reading>;

// Readings made by combining pieces stop growing here: a code of many
// groups would otherwise double its readings with every group.
inline constexpr std::size_t most_combined_readings = 64;

// Every reading of running extended by every reading of next (outer, then
// inner), joined by joiner; an empty running text takes the next text
// alone. An empty next list empties the result.
Readings combine_readings(const Readings& running, const Readings& next, std::string_view joiner);

// An ASCII letter or a character with the Alphabetic property.
bool nl_is_letter(char32_t c);

// The value of 1 to 19 ASCII digits.
std::optional<std::uint64_t> digits_value(std::string_view text);

std::string_view trim_trailing_whitespace(std::string_view text);
std::string_view trim_leading_whitespace(std::string_view text);
// The text without one leading "-" or U+2212, when it has one.
std::optional<std::string_view> strip_minus(std::string_view text);


// The two sides of every "-", U+2013 and U+2014, in order: the left one
// without trailing whitespace, the right one without leading whitespace.
// None for a text of more than three dashes: no range reading holds more
// ("-5 - -3 km"), and reading every split of a run of dashes would cost
// the square of its length.
std::vector<std::pair<std::string_view, std::string_view>> dash_splits(std::string_view text);

// Inserts every leading part of text that ends at a character ("C", "CA",
// "CA$" for "CA$").
void insert_leading_parts(std::unordered_set<std::string_view>& set, std::string_view text);

} // namespace tavro::normaliser::nl
