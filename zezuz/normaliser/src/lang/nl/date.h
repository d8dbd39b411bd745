#pragma once
// Dutch dates, decades, years with an era and year ranges: "15-03-2020",
// the ISO date "2020-03-15" (a date token), "5 mei", "jaren '80",
// "500 v.Chr.", "1914-1918". Each reading is token text with its penalty.

#include "lang/nl/reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::nl {

struct DateReading {
    std::string token_text; // a name field or a date field
    double penalty;
};

// Whether a span is tried as a date at all.
bool nl_date_trigger(std::string_view text);
std::vector<DateReading> nl_read_date(std::string_view text);

std::optional<std::string_view> nl_parse_month(std::string_view text);
std::optional<std::string> nl_read_day(std::string_view text);
Readings nl_read_year(std::string_view text);

} // namespace tavro::normaliser::nl
