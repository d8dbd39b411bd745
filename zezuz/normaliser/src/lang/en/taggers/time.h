#pragma once
// Clock times (3:30 pm, 10:05, 12:00:15, 9.15 am, 7pm est) as time token
// text. The scanner and the field writer are shared with the range tagger.

#include "lang/en/text_scan.h"
#include "language.h"

#include <functional>
#include <tuple>

namespace tavro::normaliser::en {

struct TimeParse {
    bool has_suffix = false;
    std::uint16_t suffix_entry = 0; // of the time suffix table
    bool has_zone = false;
    std::uint16_t zone_entry = 0; // of the time zone table
    std::uint32_t separator = 0;  // just after the hour digits
    std::uint8_t hours = 0;
    std::uint8_t minutes_kind = 0; // 0 none, 1 "zero", 2 the two digits after the separator
    std::uint8_t seconds_kind = 0; // the same, three places after the separator

    template <class Self>
    static auto members(Self& r)
    {
        return std::tie(r.has_suffix, r.suffix_entry, r.has_zone, r.zone_entry, r.separator, r.hours, r.minutes_kind,
                        r.seconds_kind);
    }
    void pack(std::uint32_t* values) const;
    static TimeParse unpack(const std::uint32_t* values);
};

using TimeEmit = std::function<void(std::size_t end, const TimeParse&)>;

// Every time reading at pos whose end passes end_ok.
void en_time_scan(Chars chars, std::size_t pos, const std::function<bool(std::size_t)>& end_ok,
                  const TimeEmit& emit);
std::string en_time_fields(Chars chars, const TimeParse& reading);

} // namespace tavro::normaliser::en
