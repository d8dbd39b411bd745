#pragma once
// Odia dates and times: small numbers of dates and clocks, years (the
// nineteen-hundreds as ଉନିଶ ଶହ), clock times with an optional zone, and the
// date readings of a span (numeric dates, day and month name, eras,
// decades, year ranges).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::odia {

// The twelve month names, January first.
const std::vector<std::string_view>& or_month_names();

struct OrSmallNumber {
    bool accepted;
    unsigned value;
};
OrSmallNumber or_parse_small_number(std::string_view text, unsigned max, bool zero_allowed);

struct OrYear {
    std::string words;
    std::int64_t adjustment;
};
std::optional<OrYear> or_year_words(std::string_view text);

bool or_is_time(std::string_view text, bool seconds_allowed);
// Appends the time words of a text or_is_time accepts; words apart by U+00A0.
void or_write_time_words(std::string& out, std::string_view text);
// Whether a span with a colon is a time or a range of two times.
// Ranges are looked for only when with_ranges is set.
bool or_is_time_span(std::string_view span, bool with_ranges = true);
// The time words of a span or_is_time_span accepts: a time, or two joined
// by ରୁ; nothing for any other span.
std::string or_time_span_words(std::string_view span);

// One date reading: spoken words with a weight adjustment, or the year,
// month and day of a structured date.
struct OrDateReading {
    bool structured = false;
    std::string text;           // spoken words
    std::int64_t adjustment = 0;
    std::string year, month, day;
};
std::vector<OrDateReading> or_date_readings(std::string_view span, bool with_ranges = true);

} // namespace tavro::normaliser::odia
