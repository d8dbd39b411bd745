#pragma once
// Georgian clock times and days of the month.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ka {

struct ClockTime {
    std::string fields; // hours [minutes] [seconds], without a class
    std::string phrase; // the same joined by " და "
};

// H:MM or HH:MM, 0:01 to 23:59 and 00:00.
bool ka_is_clock_time(std::string_view text);
// The words of an hour (keys 0-23, 00-09) or a minute (0-59, 00-09).
std::optional<std::string> ka_hour_words(std::string_view text);
std::optional<std::string> ka_minute_words(std::string_view text);
// 10:30, 10:30:15, 10:00-ზე.
std::optional<ClockTime> ka_clock_time(std::string_view text);
// A day of the month, 1 to 31, with an optional case ending.
std::optional<std::string> ka_day_words(std::string_view text);
// The date tokens of 5.05.2020, 2020-05-05, 5 მაისი, 5 მაისს 2020,
// 2020 წლის 5 მაისი, 2020 წელს, 44 BC and 1990-2000.
std::vector<std::string> ka_date_readings(std::string_view span);
// 0.1 for every run of two or more digits that starts with 0, before any "^".
double ka_leading_zero_cost(std::string_view text);

} // namespace tavro::normaliser::ka
