#include "tavro_format/utc_time.hpp"

#include "tavro_format/errors.hpp"

#include <cstdio>
#include <regex>

namespace tavro::format {

using namespace std::chrono;

std::string formatUtcTime(UtcTime time) {
  auto day = floor<days>(time);
  year_month_day date{day};
  hh_mm_ss clock{time - day};
  auto micros = clock.subseconds().count();
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02lld.%03lld", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                static_cast<long long>(clock.seconds().count()), static_cast<long long>(micros / 1000));
  std::string result = text;
  if (micros % 1000 != 0) {
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(micros % 1000));
    result += text;
  }
  return result + "Z";
}

UtcTime parseUtcTime(const std::string& text) {
  static const std::regex pattern(
      R"(^(\d{4})-(\d{2})-(\d{2})[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?(Z|[+-]\d{2}:?\d{2})?$)");
  std::smatch m;
  if (!std::regex_match(text, m, pattern)) throw FormatException("Not a valid time: " + text);
  year_month_day date{year{std::stoi(m[1])}, month{static_cast<unsigned>(std::stoi(m[2]))},
                      day{static_cast<unsigned>(std::stoi(m[3]))}};
  int hour = std::stoi(m[4]), minute = std::stoi(m[5]), second = m[6].matched ? std::stoi(m[6]) : 0;
  if (!date.ok() || hour > 23 || minute > 59 || second > 59) throw FormatException("Not a valid time: " + text);
  long long micros = 0;
  if (m[7].matched) {
    std::string fraction = m[7].str().substr(0, 6);
    fraction.resize(6, '0');
    micros = std::stoll(fraction);
  }
  UtcTime time = sys_days{date} + hours{hour} + minutes{minute} + seconds{second} + microseconds{micros};
  // A time without a zone is taken as UTC; an offset is taken away.
  if (m[8].matched && m[8].str() != "Z") {
    std::string offset = m[8].str();
    int sign = offset[0] == '-' ? -1 : 1;
    std::string digits;
    for (char c : offset.substr(1)) {
      if (c != ':') digits += c;
    }
    time -= sign * (hours{std::stoi(digits.substr(0, 2))} + minutes{std::stoi(digits.substr(2, 2))});
  }
  return time;
}

UtcTime utcNow() { return floor<microseconds>(system_clock::now()); }

}  // namespace tavro::format
