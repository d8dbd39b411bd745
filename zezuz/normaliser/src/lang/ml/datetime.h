#pragma once
// Dates and clock times of one span: numeric dates either way round, year
// ranges, decades, dates with month names, years with an era, and times of
// hours and minutes (and seconds), with an AM/PM marker and a time zone.

#include "lang/ml/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ml {

void ml_date_readings(std::string_view text, MalayalamReadings& out);
void ml_time_readings(std::string_view text, MalayalamReadings& out);

// A day of the month, 1 to 31, in one or two digits.
std::optional<std::string> ml_day_words(std::string_view text);
// A year of up to four digits; strict: exactly four, beginning with 1 or 2.
std::optional<std::string> ml_year_words(std::string_view text, bool strict);

} // namespace tavro::normaliser::ml
