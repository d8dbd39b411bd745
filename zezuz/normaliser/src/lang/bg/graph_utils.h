#pragma once
// What every Bulgarian reader shares: the reading record, the character
// classes of the tagger's span, and the turning of readings into candidates.

#include "language.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::bg {

// One result of a reader: spoken words (or finished token text when
// is_token is set) and the reading's cost before the reader's offset.
struct BgReading {
    std::string text;
    double cost;
    bool is_token = false;
};
using BgReadings = std::vector<BgReading>;

// Kinds of the tagger's candidates, which rank them at equal weight.
namespace bg_kind {
inline constexpr std::int32_t lexical = 0;
inline constexpr std::int32_t roman = 1000;
inline constexpr std::int32_t date = 2000;
inline constexpr std::int32_t time = 3000;
inline constexpr std::int32_t electronic = 4000;
inline constexpr std::int32_t telephone = 5000;
inline constexpr std::int32_t money = 6000;
inline constexpr std::int32_t money_range = 7000;
inline constexpr std::int32_t measure = 8000;
inline constexpr std::int32_t fraction = 9000;
inline constexpr std::int32_t decimal = 10000;
inline constexpr std::int32_t ordinal = 11000;
inline constexpr std::int32_t cardinal = 12000;
inline constexpr std::int32_t plain_word = 13000;
} // namespace bg_kind

inline constexpr std::int64_t bg_plain_word_weight = 100000000;

// Where a tagger span may start after and end before.
bool bg_is_boundary(char32_t c);
// A-Z, a-z and the Cyrillic letters the readers accept.
bool bg_is_letter(char32_t c);
// An ASCII digit, the double quote, "-", "~", "±" or U+2212: what a number
// reading may start with.
bool bg_is_number_start(char32_t c);
// The first characters a money reading may start with.
bool bg_is_money_start(char32_t c);

// Whether the text holds "-", U+2013 or U+2014.
bool bg_has_dash(std::string_view text);
// Calls visit(before, after) at each "-", U+2013 and U+2014, left to right.
void bg_for_each_dash(std::string_view text, const std::function<void(std::string_view, std::string_view)>& visit);

// The spoken words as one name field, spaces written as U+00A0.
std::string bg_words_token(std::string_view words);

// Appends each reading as a candidate ending at end: weight from its cost
// plus the reader's offset, its text as a name field unless it is token text.
void bg_add_readings(const BgReadings& readings, double offset, std::int32_t kind, std::uint32_t end,
                     std::vector<SpanCandidate>& out);

} // namespace tavro::normaliser::bg
