#pragma once
// The Finnish span reader: every way one span cut by the tagger may be read,
// each with a score (lower wins), an order (the tie-break) and finished
// token text. A fixed sequence of stages, each testing the span's shape and
// asking one recogniser for words.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::fi {

struct FiReading {
    double score = 0.0;
    std::uint32_t order = 0;
    std::string text; // token text; empty only for the plain reading while proposing
};
using FiReadings = std::vector<FiReading>;

// propose: the tagger's call, which leaves the plain reading's text to the
// render and reads "~" and "±" before another reading.
FiReadings fi_read_span(std::string_view span, bool propose);

// A span of marks alone (no letter, ASCII digit or white space) not led by
// "~" or "±", which read what follows them, is read as written only once it
// is longer than this, in bytes: its longest other reading is a signed
// vulgar fraction ("−⅞"), and the whitelist's forms of marks alone ("&",
// "™") are shorter. Every other reader wants a letter or a digit.
inline constexpr std::size_t fi_longest_mark_reading = 6;
constexpr bool fi_marks_read_as_written_only(char32_t first, std::size_t bytes)
{
    return first != U'~' && first != U'±' && bytes > fi_longest_mark_reading;
}

// `name: "words"` with spaces written as no-break spaces; none for words
// that cannot stand between quotes.
std::optional<std::string> fi_name_field(std::string_view words);
// Appends a reading of the words as one name field (none when the words
// cannot be quoted).
void fi_push_reading(FiReadings& out, double score, std::uint32_t order, std::string_view words);
// The same with order 13.
void fi_push_name_reading(FiReadings& out, std::string_view words, double score);

// Scores of the kinds of reading.
namespace score {
inline constexpr double midnight = 0.95;
inline constexpr double abbreviation = 1.01;
inline constexpr double roman = 1.04;
inline constexpr double clock = 1.05;
inline constexpr double date = 1.06;
inline constexpr double electronic = 1.07;
inline constexpr double money_range = 1.08;
inline constexpr double telephone = 1.08;
inline constexpr double money = 1.09;
inline constexpr double fraction = 1.1;
inline constexpr double measure = 1.1;
inline constexpr double decimal = 1.11;
inline constexpr double ordinal = 1.11;
inline constexpr double quantity = 1.11;
inline constexpr double cardinal = 1.12;
inline constexpr double ratio = 1.15;
inline constexpr double digits = 1.22;
inline constexpr double plain = 100.0;
} // namespace score

// Orders by kind, as the tagger proposes them.
namespace order {
inline constexpr std::uint32_t abbreviation = 0;
inline constexpr std::uint32_t roman = 1;
inline constexpr std::uint32_t clock_marker = 1;
inline constexpr std::uint32_t clock = 2;
inline constexpr std::uint32_t date = 3;
inline constexpr std::uint32_t time_range = 3;
inline constexpr std::uint32_t electronic = 4;
inline constexpr std::uint32_t telephone = 5;
inline constexpr std::uint32_t money = 6;
inline constexpr std::uint32_t money_range = 7;
inline constexpr std::uint32_t ratio = 8;
inline constexpr std::uint32_t measure = 9;
inline constexpr std::uint32_t fraction = 10;
inline constexpr std::uint32_t decimal = 11;
inline constexpr std::uint32_t ordinal = 12;
inline constexpr std::uint32_t cardinal = 13;
inline constexpr std::uint32_t plain = 100;
} // namespace order

} // namespace tavro::normaliser::fi
