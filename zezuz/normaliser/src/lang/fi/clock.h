#pragma once
// Finnish clock times: "14.30", "9:05:07", "10.00 ip.", "8:00-16:30".

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::fi {

// Hours, minutes and optional seconds apart by ":" or ".".
std::optional<std::string> fi_spell_clock_time(std::string_view text);
// "H:00" or "H.00": the hour alone.
std::optional<std::string> fi_spell_whole_hour(std::string_view text);
// One or two digits of an hour, 0 to 23, without minutes.
std::optional<std::string> fi_spell_bare_hour(std::string_view text);
// Midnight, ranges and the markers after a time, around the clock time.
std::optional<std::string> fi_spell_time_expression(std::string_view text);

// Whether the text is one of the written forms of midnight.
bool fi_is_midnight(std::string_view text);

} // namespace tavro::normaliser::fi
