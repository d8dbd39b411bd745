/*
 * Writes times as UTC text and reads them back, to the microsecond. Reading has two stages:
 * TimeReader only splits the text by its shape, then parseUtcTime checks the ranges, builds the
 * time point and takes the zone offset away. Either stage can refuse the text, and both refusals
 * end in the same FormatException.
 */
#include "tavro_format/utc_time.hpp"

#include "tavro_format/errors.hpp"

#include <cstdio>
#include <optional>
#include <string_view>

namespace tavro::format {

using namespace std::chrono;

std::string formatUtcTime(UtcTime time) {
  // Rounds down rather than toward zero, so a time before 1970 still has a time of day that is not
  // negative: one microsecond before the epoch gives 1969-12-31T23:59:59.999999Z.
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
  // The last three digits appear only when they are not all zero: 5000 microseconds give ".005",
  // 5020 give ".005020".
  if (micros % 1000 != 0) {
    std::snprintf(text, sizeof text, "%03lld", static_cast<long long>(micros % 1000));
    result += text;
  }
  return result + "Z";
}

namespace {

// The parts of "YYYY-MM-DD[T ]hh:mm[:ss[.fraction]][Z|±hh[:]mm]" as written.
struct WrittenTime {
  // Digits as read, with no range check: a month of 13 fits here and is refused later by
  // parseUtcTime. The second stays 0 when the text has none.
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  // A view into the text given to TimeReader, so it must not outlive that text. Empty when no
  // fraction was written.
  std::string_view fraction;
  int offsetMinutes = 0;  // east of UTC; none for "Z" or no zone
};

// Read by hand in one pass: a pattern matcher recurses once per character,
// and the fraction, of any length, could run the stack out.
class TimeReader {
 public:
  explicit TimeReader(std::string_view text) : text_(text) {}

  std::optional<WrittenTime> read() {
    WrittenTime time;
    if (!number(4, time.year) || !oneOf("-") || !number(2, time.month) || !oneOf("-") || !number(2, time.day) ||
        !oneOf("T ") || !number(2, time.hour) || !oneOf(":") || !number(2, time.minute)) {
      return std::nullopt;
    }
    // Seconds may be missing, but a fraction is accepted only after them.
    if (oneOf(":")) {
      if (!number(2, time.second)) return std::nullopt;
      if (oneOf(".,")) {
        const std::size_t start = at_;
        while (at_ < text_.size() && isDigit(text_[at_])) ++at_;
        // A point or comma needs at least one digit after it.
        if (at_ == start) return std::nullopt;
        time.fraction = text_.substr(start, at_ - start);
      }
    }
    if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) {
      const int sign = text_[at_++] == '-' ? -1 : 1;
      int offsetHour = 0, offsetMinute = 0;
      if (!number(2, offsetHour)) return std::nullopt;
      oneOf(":");
      if (!number(2, offsetMinute)) return std::nullopt;
      // "+05:30" gives 330 and "-0800" gives -480. The minutes are required, so "+05" alone is
      // refused.
      time.offsetMinutes = sign * (offsetHour * 60 + offsetMinute);
    } else {
      // The result is ignored because the zone may be missing; anything else left here, a
      // lower-case "z" included, fails the check for the end below.
      oneOf("Z");
    }
    if (at_ != text_.size()) return std::nullopt;
    return time;
  }

 private:
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }

  // Takes exactly this many digits and moves at_ only on success. at_ never passes the end of the
  // text, so the subtraction cannot wrap.
  bool number(std::size_t digits, int& value) {
    if (text_.size() - at_ < digits) return false;
    value = 0;
    for (std::size_t i = 0; i < digits; ++i) {
      if (!isDigit(text_[at_ + i])) return false;
      value = value * 10 + (text_[at_ + i] - '0');
    }
    at_ += digits;
    return true;
  }

  // Moves on only when it matches, which lets read() use it both to demand a separator and to try
  // for an optional one.
  bool oneOf(std::string_view characters) {
    if (at_ == text_.size() || characters.find(text_[at_]) == std::string_view::npos) return false;
    ++at_;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

}  // namespace

UtcTime parseUtcTime(const std::string& text) {
  const std::optional<WrittenTime> written = TimeReader(text).read();
  if (!written) throw FormatException("Not a valid time: " + quotedPart(text));
  const year_month_day date{year{written->year}, month{static_cast<unsigned>(written->month)},
                            day{static_cast<unsigned>(written->day)}};
  const int hour = written->hour, minute = written->minute, second = written->second;
  // ok() knows the length of each month, so 30 February is refused, as is a leap second written as
  // 60.
  if (!date.ok() || hour > 23 || minute > 59 || second > 59)
    throw FormatException("Not a valid time: " + quotedPart(text));
  long long micros = 0;
  if (!written->fraction.empty()) {
    // Cut or padded to six digits, so the number is in microseconds: "5" gives 500000, and
    // "1234567" gives 123456 without rounding. The cut also keeps a fraction of any length within
    // what stoll can hold.
    std::string fraction(written->fraction.substr(0, 6));
    fraction.resize(6, '0');
    micros = std::stoll(fraction);
  }
  UtcTime time = sys_days{date} + hours{hour} + minutes{minute} + seconds{second} + microseconds{micros};
  // A time without a zone is taken as UTC; an offset is taken away.
  time -= minutes{written->offsetMinutes};
  return time;
}

// The clock may tick finer than a microsecond; cutting that off here leaves a time that
// formatUtcTime can write in full.
UtcTime utcNow() { return floor<microseconds>(system_clock::now()); }

}  // namespace tavro::format
