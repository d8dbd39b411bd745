/*
 * Turns system clock times into whole-second database times, and formats both kinds as local-time
 * text through one shared helper.
 */
#include "tavro/data/db_time.hpp"

#include <ctime>

namespace tavro::data {

std::int64_t epochMilliseconds(std::chrono::system_clock::time_point time) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// For example, 1999 ms becomes 1 s and -1500 ms becomes -1 s.
DbTime toDbTime(std::chrono::system_clock::time_point time) {
  // Integer division truncates toward zero, also before 1970.
  return DbTime(std::chrono::seconds(epochMilliseconds(time) / 1000));
}

namespace {

std::tm localParts(std::time_t seconds) {
  // localtime_r fills this caller-owned struct, so no static buffer is shared between threads.
  std::tm parts{};
  localtime_r(&seconds, &parts);
  return parts;
}

std::string formatLocal(std::time_t seconds, const char* format) {
  std::tm parts = localParts(seconds);
  // The longest format used here needs 19 characters plus the terminator for a four-digit year;
  // strftime returns 0 when text does not fit, which gives an empty string.
  char text[32];
  const std::size_t length = std::strftime(text, sizeof text, format, &parts);
  return std::string(text, length);
}

}  // namespace

std::string localDate(std::chrono::system_clock::time_point time) {
  return formatLocal(std::chrono::system_clock::to_time_t(time), "%Y-%m-%d");
}

std::string localDateTime(DbTime time) {
  // The raw count is taken as seconds, so this relies on DbTime ticking once a second.
  return formatLocal(static_cast<std::time_t>(time.time_since_epoch().count()), "%Y-%m-%d %H:%M:%S");
}

}  // namespace tavro::data
