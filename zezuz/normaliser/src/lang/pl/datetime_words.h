#pragma once
// The pieces of Polish dates and clock times: the day of the month, a year,
// a clock time, and a clock time with a morning or afternoon marker and a
// time zone.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::pl {

// One or two digits, 1 to 31, as the masculine genitive ordinal.
std::optional<std::string> pl_day_ordinal(std::string_view span);
// Four digits, 1000 to 2999, as the masculine genitive ordinal and " roku".
std::optional<std::string> pl_year_words(std::string_view span);
// H:MM or H:MM:SS; the hour a feminine ordinal in the case asked for.
std::optional<std::string> pl_clock_words(std::string_view span, bool genitive);
// Every reading of a time at the start of the span, with marker and zone.
std::vector<std::string> pl_time_readings(std::string_view span, bool genitive);
// Whether a clock time is midnight, "północ": "00:00" or "0:00".
bool pl_is_midnight(std::string_view clock);

// The genitive month names, January first.
const std::array<std::string_view, 12>& pl_month_names();

struct DateWord {
    std::string_view word;
    bool month; // may be followed by a space and more text
};
// The date words by their first byte (all ASCII letters).
const std::vector<DateWord>& pl_date_words_starting(char first);

} // namespace tavro::normaliser::pl
