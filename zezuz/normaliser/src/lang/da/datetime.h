#pragma once
// Danish dates, years, clock times and ordinals.

#include "lang/da/readings.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::da {

// Dates.
std::optional<std::string> da_day_ordinal(std::string_view text);
std::optional<std::string> da_year_words(std::string_view text);
std::vector<std::string> da_year_variants(std::string_view text);
WeightedList da_date_readings(std::string_view text);

// Clock times.
std::optional<std::string> da_hour_words(std::string_view text);
std::optional<std::string> da_clock_reading(std::string_view text, bool speak_zero_minutes);
std::vector<std::string> da_clock_readings(std::string_view text);
struct ClockShape {
    int count = 0;  // 1, or 2 when the minutes are "00"
    bool plain = false; // no zero to speak before the hour or the minutes
};
std::optional<ClockShape> da_clock_time_shape(std::string_view text);
// The clock readings of "kl. 7", "klokken 19:45": none or their count.
std::optional<int> da_clock_word_shape(std::string_view text);

// Every written month form, era suffix, time zone and clock word, in that
// order: words a span may cross a space into.
std::vector<std::string_view> da_date_time_words();

// Ordinals ("3.", "1ste") and year ordinals ("1984.").
std::optional<std::string> da_ordinal_reading(std::string_view text);
WeightedList da_year_readings(std::string_view text);

} // namespace tavro::normaliser::da
