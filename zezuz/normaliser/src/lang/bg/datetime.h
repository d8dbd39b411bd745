#pragma once
// Bulgarian dates and clock times: ISO and numeric dates, day and month
// names, years with their suffix or era, year ranges; times with seconds, a
// part of the day, a time zone, or as a range.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

struct BgTimeWords {
    std::string words;
    bool with_seconds;
};

// H:MM, HH:MM or HH:MM:SS as spoken words.
std::optional<BgTimeWords> bg_time_words(std::string_view text);
// The characters of the month names, the era forms, "година" and "г.".
bool bg_is_date_character(char32_t c);

BgReadings bg_date_readers(std::string_view span);
// No date reader reads a span of more characters: a day, a month's name and
// a year with "година" (24), or a number of four groups, a space and the
// longest era form.
std::size_t bg_longest_date();
// No time reader reads a span of more characters: a range of two times
// without seconds with a space on each side of its dash (13), or a time, a
// space and the longest part of the day.
std::size_t bg_longest_time();
// A plain clock time gets lazy candidates only; anything else is read.
void bg_time_readers(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out);
// The words of a lazy time candidate; none leaves it empty.
std::optional<std::string> bg_time_render(std::string_view span, std::int64_t weight);

} // namespace tavro::normaliser::bg
