#pragma once
// Punjabi dates (numeric, with month names, years with an era, year ranges
// and decades) and clock times (with day halves, zones and ranges).

#include "lang/pa/reading.h"
#include "lang/pa/tables.h"

namespace tavro::normaliser::pa {

PaCost pa_read_date(std::string_view text, std::string* out);
PaCost pa_read_time(std::string_view text, std::string* out);

// A year of four characters, the first a non-zero digit.
PaCost pa_year_words(std::string_view text, std::string* out);
std::optional<std::string_view> pa_month_words(std::string_view text);

enum class PaDayHalf : std::uint8_t { none, first, second };
struct PaTimeSuffix {
    std::string_view rest;
    PaDayHalf half = PaDayHalf::none;
    std::optional<std::string_view> zone;
};
PaTimeSuffix pa_split_time_suffix(std::string_view text);
// One time of hours and minutes as a spoken phrase.
std::optional<std::string> pa_clock_phrase(std::string_view text);

const PrefixKeySets& pa_month_sets();
const PrefixKeySets& pa_era_sets();
// A day number or day word.
bool pa_is_day_word(std::string_view text);

} // namespace tavro::normaliser::pa
