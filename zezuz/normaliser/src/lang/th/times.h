#pragma once
// Thai clock times on the 24-hour pattern: hour words and "นาฬิกา", minute
// words and "นาที", second words and "วินาที", a time zone, a meridiem and
// ranges of two times.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::th {

// The shape code of a time: 1,030,000 with a time zone, 1,040,000 with
// seconds or a meridiem, 1,050,000 otherwise; a range is 1,020,000.
inline constexpr std::int64_t time_range_code = 1020000;
std::optional<std::int64_t> time_shape(std::string_view text);
// The words of a time whose shape is the code, or of a range.
std::optional<std::string> say_time(std::string_view text, std::int64_t code);

} // namespace tavro::normaliser::th
