#include "lang/th/times.h"

#include "lang/th/number_words.h"
#include "lang/th/readings.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::th {
namespace {

struct Zone {
    std::string_view written;
    std::string_view spoken;
};
constexpr std::array<Zone, 5> zones{{{" UTC", " ยูทีซี"},
                                     {" GMT", " จีเอ็มที"},
                                     {" EST", " อีเอสที"},
                                     {" PST", " พีเอสที"},
                                     {" ICT", " ไอซีที"}}};
// Three-byte forms first, then five-byte, then two-byte.
constexpr std::array<std::string_view, 6> morning{" AM", " am", " A.M.", " a.m.", "AM", "am"};
constexpr std::array<std::string_view, 6> afternoon{" PM", " pm", " P.M.", " p.m.", "PM", "pm"};

struct TimeParts {
    std::string_view hours;
    std::string_view minutes;
    std::optional<std::string_view> seconds;
    std::string_view zone; // its reading, empty without one
    bool morning = false;
    bool afternoon = false;
};

bool drop_suffix(std::string_view& text, std::span<const std::string_view> suffixes)
{
    for (const std::string_view s : suffixes)
        if (text.ends_with(s)) {
            text.remove_suffix(s.size());
            return true;
        }
    return false;
}

std::optional<TimeParts> split_time(std::string_view text)
{
    TimeParts parts;
    bool zoned = false;
    if (text.size() >= 4)
        for (const Zone& z : zones)
            if (text.ends_with(z.written)) {
                text.remove_suffix(z.written.size());
                parts.zone = z.spoken;
                zoned = true;
                break;
            }
    if (!zoned) {
        parts.morning = drop_suffix(text, morning);
        parts.afternoon = drop_suffix(text, afternoon);
    }
    // "12.30 น.": the hour's mark after the time, whose parts a full stop
    // may part.
    bool hour_mark = false;
    if (!zoned)
        for (const std::string_view mark : {std::string_view(" น."), std::string_view("น.")})
            if (text.size() > mark.size() && text.ends_with(mark)) {
                text.remove_suffix(mark.size());
                hour_mark = true;
                break;
            }
    std::size_t colon = text.find(':');
    if (colon == std::string_view::npos && hour_mark && std::count(text.begin(), text.end(), '.') == 1)
        colon = text.find('.');
    if (colon == std::string_view::npos)
        return std::nullopt;
    parts.hours = text.substr(0, colon);
    const std::string_view rest = text.substr(colon + 1);
    const std::size_t second = rest.find(':');
    parts.minutes = rest.substr(0, second);
    if (second != std::string_view::npos) {
        parts.seconds = rest.substr(second + 1);
        if (parts.seconds->find(':') != std::string_view::npos)
            return std::nullopt;
        if (parts.morning || parts.afternoon)
            return std::nullopt;
    }
    return parts;
}

// How many digits the text is, or 0 when it holds anything else.
std::size_t digit_count(std::string_view text)
{
    return read_digits(text) ? char_count(text) : 0;
}

bool all_zero(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (digit_at(text, i, length) != 0u)
            return false;
        i += length;
    }
    return !text.empty();
}

// Two digits; two zeros only as the ASCII "00".
bool is_clock_field(std::string_view text)
{
    return digit_count(text) == 2 && (!all_zero(text) || text == "00");
}

// A clock number: one digit, or two (a leading zero dropped); "00" is
// silent where that is allowed.
std::optional<std::string> say_clock_number(std::string_view text, bool silent_double_zero)
{
    const std::size_t count = digit_count(text);
    if (count == 1)
        return say_digit_string(text);
    if (count != 2)
        return std::nullopt;
    std::size_t length = 0;
    const unsigned tens = *digit_at(text, 0, length);
    const unsigned units = *digit_at(text, length, length);
    if (tens == 0 && units != 0)
        return std::string(th_digit_word(units));
    if (tens != 0)
        return say_digit_string(text);
    if (silent_double_zero && text == "00")
        return std::string();
    return std::nullopt;
}

std::optional<unsigned> afternoon_hour(std::string_view hours)
{
    if (hours.empty() || hours.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (const char c : hours) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value < 1 || value > 12)
        return std::nullopt;
    return value;
}

std::int64_t shape_of(const TimeParts& parts)
{
    if (!parts.zone.empty())
        return 1030000;
    return parts.seconds || parts.morning || parts.afternoon ? 1040000 : 1050000;
}

bool minutes_and_seconds_ok(const TimeParts& parts)
{
    return is_clock_field(parts.minutes) && (!parts.seconds || is_clock_field(*parts.seconds));
}

struct Clock {
    std::string words;
    std::int64_t code;
};

std::optional<Clock> say_clock(std::string_view text)
{
    const auto parts = split_time(text);
    if (!parts)
        return std::nullopt;
    std::optional<std::string> hour;
    if (parts->afternoon) {
        const auto h = afternoon_hour(parts->hours);
        if (h)
            hour = say_digit_string(std::to_string(*h == 12 ? 12 : *h + 12));
    } else if (parts->morning && afternoon_hour(parts->hours) == 12u) {
        // 12 AM is the hour after midnight, read as 0:30 is.
        hour = std::string(zero_word);
    } else if (digit_count(parts->hours) == 2 && all_zero(parts->hours)) {
        hour = std::string(zero_word);
    } else {
        hour = say_clock_number(parts->hours, false);
    }
    if (!hour)
        return std::nullopt;
    std::string out = *hour + "นาฬิกา";
    if (digit_count(parts->minutes) != 2)
        return std::nullopt;
    const auto minutes = say_clock_number(parts->minutes, true);
    if (!minutes)
        return std::nullopt;
    if (!minutes->empty())
        out += *minutes + "นาที";
    if (parts->seconds) {
        if (digit_count(*parts->seconds) != 2)
            return std::nullopt;
        const auto seconds = say_clock_number(*parts->seconds, true);
        if (!seconds)
            return std::nullopt;
        if (!seconds->empty())
            out += *seconds + "วินาที";
    }
    out += parts->zone;
    return Clock{std::move(out), shape_of(*parts)};
}

} // namespace

std::optional<std::int64_t> time_shape(std::string_view text)
{
    const auto parts = split_time(text);
    if (!parts)
        return std::nullopt;
    const std::size_t hour_digits = digit_count(parts->hours);
    if (hour_digits < 1 || hour_digits > 2)
        return std::nullopt;
    if (parts->afternoon && !afternoon_hour(parts->hours))
        return std::nullopt;
    if (!minutes_and_seconds_ok(*parts))
        return std::nullopt;
    return shape_of(*parts);
}

std::optional<std::string> say_time(std::string_view text, std::int64_t code)
{
    if (code == time_range_code) {
        for (const DashAt dash : dashes_after_first(text)) {
            const auto left = say_clock(left_of(text, dash));
            const auto right = say_clock(right_of(text, dash));
            if (left && right)
                return left->words + "ถึง" + right->words;
        }
        return std::nullopt;
    }
    auto clock = say_clock(text);
    if (!clock || clock->code != code)
        return std::nullopt;
    return std::move(clock->words);
}

} // namespace tavro::normaliser::th
