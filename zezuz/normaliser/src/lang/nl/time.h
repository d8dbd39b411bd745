#pragma once
// Dutch clock times written with colons: "14:30" is "veertien uur dertig";
// seconds, AM and PM ("'s middags", no conversion to 24 hours), time zones
// spelled out with an offset ("u t c plus twee") and ranges ("9:00-17:30").

#include "lang/nl/reading.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nl {

using Texts = std::vector<std::string>;

std::optional<std::string> nl_spell_hour(std::string_view text);
Texts nl_minute_readings(std::string_view text);
Texts nl_clock_readings(std::string_view text);
Texts nl_clock_seconds_readings(std::string_view text);
Texts nl_clock_meridiem_readings(std::string_view text);
Readings nl_time_readings(std::string_view text);

// The quick form "H:MM" (hour at most 23, minutes of one or two digits, the
// first not "0"): its words, or none when the text has another shape.
std::optional<std::string> nl_quick_clock(std::string_view text);

} // namespace tavro::normaliser::nl
