#pragma once

#include <chrono>
#include <string>

// Times stored in project files: UTC, to the microsecond.
namespace tavro::format {

using UtcTime = std::chrono::sys_time<std::chrono::microseconds>;

// "2024-05-01T10:20:30.123Z", with three more digits when the microseconds
// are not zero.
std::string formatUtcTime(UtcTime time);
// Reads ISO 8601 with "Z" or an offset, and fractions of any length;
// throws FormatException otherwise.
UtcTime parseUtcTime(const std::string& text);
UtcTime utcNow();

}  // namespace tavro::format
