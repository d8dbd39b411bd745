#pragma once
// Norwegian readings of dates and years: day and month name, numeric dates,
// year ranges, decades and years with an era.

#include "lang/nb/reading.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::nb {

// A month number 1-12 (a leading zero allowed), a month name or an
// abbreviation with its full stop; exact case.
std::optional<std::string> nb_month_name(std::string_view text);
// Four digits: the year forms between 1000 and 2099, then the cardinal
// variants with 0.1 more.
Readings nb_year_readings(std::string_view text);
Readings nb_day_ordinal_readings(std::string_view day);
Readings nb_date_readings(std::string_view text);

} // namespace tavro::normaliser::nb
