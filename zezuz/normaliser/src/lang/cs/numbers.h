#pragma once
// Czech numeral readers shared by every Czech reading: digit groups, signs,
// decimals, ranges and decades; and the text helpers they read with.

#include "lang/common/minus_sign.h"
#include "text/ascii_chars.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::cs {

// One reading of a written form; a smaller score wins.
struct ScoredReading {
    std::string text;
    double score = 0.0;
    bool operator==(const ScoredReading&) const = default;
};

// Appends reading unless an equal one (text and score) is listed.
void add_reading(std::vector<ScoredReading>& readings, ScoredReading reading);

// The first byte from `from` on that is a or b, or npos (find_first_of with
// two bytes, without a search of the set for every byte).
std::size_t find_either(std::string_view text, char a, char b, std::size_t from = 0);
// The byte length of the dash ('-', U+2013, U+2014) at byte i, or 0.
std::size_t dash_length_at(std::string_view text, std::size_t i);
// The byte length of the group separator (space, '.', U+00A0, U+202F) at byte i, or 0.
std::size_t group_separator_length_at(std::string_view text, std::size_t i);

std::optional<std::string> cs_grouped_cardinal(std::string_view text);
std::optional<std::string> cs_signed_cardinal(std::string_view text);
std::optional<ScoredReading> cs_decimal_reading(std::string_view text);
std::optional<ScoredReading> cs_number_reading(std::string_view text, bool prefer_decimal);
// The (left, right) parts around every dash but one at the start, in order.
std::vector<std::pair<std::string_view, std::string_view>> cs_dash_splits(std::string_view text);
std::optional<std::string> cs_decade_or_range_reading(std::string_view token);

// The first dash split whose parts both read: "<left> až <right>".
template <class ReadLeft, class ReadRight>
std::optional<std::string> first_range_reading(std::string_view text, ReadLeft read_left, ReadRight read_right)
{
    for (const auto& [left, right] : cs_dash_splits(text)) {
        const std::optional<std::string> left_words = read_left(left);
        const std::optional<std::string> right_words = left_words ? read_right(right) : std::nullopt;
        if (right_words)
            return *left_words + " až " + *right_words;
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::cs
