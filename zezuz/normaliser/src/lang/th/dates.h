#pragma once
// Thai dates and years: ISO and numeric dates, a day with a month name and
// an optional year, years with an era, decades, year ranges and "วันที่"
// with a day. Years are spoken as written, with no change of era.

#include "lang/th/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::th {

// Each reading's text is the token text to propose (a name or, for an ISO
// date, a date token) and its cost the candidate's.
Readings date_readings(std::string_view text);
// No date holds more spaces: a day, a month, an era word and a year, two
// spaces apart.
inline constexpr std::size_t most_date_spaces = 5;
// An era prefix ("พ.ศ.", "ค.ศ." and their long forms) and a year.
std::optional<std::string> say_era_year(std::string_view text);

} // namespace tavro::normaliser::th
