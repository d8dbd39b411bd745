#pragma once

#include <chrono>
#include <string>

// Points in time as the application database keeps them: whole seconds
// since the Unix epoch. Showing one as a local time is the views' business.
namespace tavro::data {

using DbTime = std::chrono::sys_seconds;

// The millisecond count divided by 1000, rounded toward zero.
DbTime toDbTime(std::chrono::system_clock::time_point time);

// Milliseconds since the epoch, as folder names of deleted projects use them.
std::int64_t epochMilliseconds(std::chrono::system_clock::time_point time);

// The local calendar date of a time: "2025-03-07".
std::string localDate(std::chrono::system_clock::time_point time);

// "2025-03-07 12:00:00" in local time, for text forms of rows.
std::string localDateTime(DbTime time);

}  // namespace tavro::data
