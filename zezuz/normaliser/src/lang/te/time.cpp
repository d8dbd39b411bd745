// Clock times: twelve-hour times with "am" or "pm", spoken with a part of
// the day, and twenty-four-hour times, each with an optional time zone.

#include "lang/te/tables.h"
#include "lang/common/code_points.h"
#include "lang/te/telugu.h"

#include <array>
#include <vector>

namespace tavro::normaliser::te {
namespace {

// Reads a span as a clock time and emits at most one reading of it. The tagger first cuts a known
// zone off the end, then tries the twelve-hour form, and only if that fails and a colon is present
// the twenty-four-hour form. Hours and minutes become words before anything is emitted, so a span
// with a bad number proposes nothing. The weights are costs, and the form with a day marker is the
// cheapest of the three.
constexpr std::int64_t twelve_hour_weight = 1000000;
constexpr std::int64_t seconds_weight = 1100000;
constexpr std::int64_t minutes_weight = 1400000;

constexpr std::array<std::string_view, 10> markers{"a.m.", "A.M.", "p.m.", "P.M.", "am", "AM", "Am", "pm", "PM", "Pm"};

// Callers must have checked that the text is all digits, because the result of te_digit is
// dereferenced unchecked. Telugu digits work too, and "07" gives 0 * 10 + 7 = 7.
std::optional<unsigned> two_digit_value(std::string_view text)
{
    unsigned value = 0;
    for (const char32_t c : code_point_string(text))
        value = value * 10 + *te_digit(c);
    return value;
}

// Takes one or two digits with a value of 0 to 24, so "7", "07" and "24" pass and "25" does not.
// The length check comes first and bounds the value before it indexes the word table.
std::optional<std::string_view> hour_words(std::string_view text)
{
    const std::size_t count = code_point_count(text);
    if (count < 1 || count > 2 || !te_all_digits(text))
        return std::nullopt;
    const unsigned value = *two_digit_value(text);
    if (value > 24)
        return std::nullopt;
    return te_cardinals_below_hundred()[value];
}

// Needs exactly two digits, 01 to 59. "00" gives none, so a caller that accepts a full hour must
// test for it separately.
std::optional<std::string_view> minute_words(std::string_view text)
{
    if (code_point_count(text) != 2 || !te_all_digits(text))
        return std::nullopt;
    const unsigned value = *two_digit_value(text);
    if (value < 1 || value > 59)
        return std::nullopt;
    return te_cardinals_below_hundred()[value];
}

// An empty result means the hour does not belong to a twelve-hour clock. Twelve goes with the
// hours 1 to 5: 12 am is "రాత్రి" and 12 pm is "మధ్యాహ్నం". From 9 to 11 the pm word is "రాత్రి"
// again.
std::string_view day_period(unsigned hour, bool before_noon)
{
    if (hour == 0 || hour > 12)
        return {};
    if (hour <= 5 || hour == 12)
        return before_noon ? "రాత్రి" : "మధ్యాహ్నం";
    if (hour <= 8)
        return before_noon ? "ఉదయం" : "సాయంత్రం";
    return before_noon ? "ఉదయం" : "రాత్రి";
}

std::string time_token(std::initializer_list<std::pair<std::string_view, std::string_view>> fields,
                       std::string_view zone)
{
    std::string out = "time {";
    for (const auto& [key, value] : fields)
        te_push_field(out, key, value);
    if (!zone.empty())
        te_push_field(out, "zone", zone);
    out += " }";
    return out;
}

// "10:30 pm" loses the marker and one space, leaving "10:30": hour 10, period "రాత్రి", minutes
// 30. Returns true only after emitting, so that the caller knows whether to try the other form.
bool twelve_hour(std::string_view clock, std::string_view zone, std::uint32_t end, ReadingSink& sink)
{
    for (const std::string_view marker : markers) {
        if (!clock.ends_with(marker))
            continue;
        const std::string_view k = te_drop_trailing(clock.substr(0, clock.size() - marker.size()), ' ');
        const std::size_t colon = k.find(':');
        // Without a colon find returns npos and substr takes the whole text, so "10 pm" has the
        // hour "10".
        const std::string_view hour = k.substr(0, colon);
        // Only ASCII digits pass for the hour here. This check is also what allows the unchecked
        // dereferences of two_digit_value and hour_words below.
        if (hour.empty() || hour.size() > 2 || hour.find_first_not_of("0123456789") != std::string_view::npos)
            continue;
        const unsigned value = *two_digit_value(hour);
        const std::string_view period = day_period(value, marker[0] == 'a' || marker[0] == 'A');
        if (period.empty())
            continue;
        const std::string_view hours = *hour_words(hour);
        if (colon != std::string_view::npos) {
            const std::string_view minutes = k.substr(colon + 1);
            // "00" is left out of the speech: "10:00 pm" falls through to the emit without
            // minutes, the same as "10 pm".
            if (minutes != "00") {
                const std::optional<std::string_view> words = minute_words(minutes);
                if (!words)
                    continue;
                sink.emit(end, twelve_hour_weight, class_time, [&] {
                    return time_token({{"day_period", period}, {"hours", hours}, {"minutes", *words}}, zone);
                });
                return true;
            }
        }
        sink.emit(end, twelve_hour_weight, class_time,
                  [&] { return time_token({{"day_period", period}, {"hours", hours}}, zone); });
        return true;
    }
    return false;
}

bool zero_pair(std::string_view text)
{
    if (code_point_count(text) != 2 || !te_all_digits(text))
        return false;
    for (const char32_t c : code_point_string(text))
        if (!te_is_zero_digit(c))
            return false;
    return true;
}

void twenty_four_hour(std::string_view clock, std::string_view zone, std::uint32_t end, ReadingSink& sink)
{
    // The text after the last colon is a part as well, so "10:30:15" gives three parts and "10:"
    // gives "10" and an empty one that no later check accepts.
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t colon = clock.find(':'); colon != std::string_view::npos; colon = clock.find(':', start)) {
        parts.push_back(clock.substr(start, colon - start));
        start = colon + 1;
    }
    parts.push_back(clock.substr(start));
    if (parts.size() < 2 || parts.size() > 3)
        return;
    const std::optional<std::string_view> hours = hour_words(parts[0]);
    if (!hours)
        return;
    if (parts.size() == 3) {
        const std::optional<std::string_view> minutes = minute_words(parts[1]);
        const std::optional<std::string_view> seconds = minute_words(parts[2]);
        // Both must lie in 01 to 59, so "10:00:05" and "10:30:00" get no reading here.
        if (minutes && seconds)
            sink.emit(end, seconds_weight, class_time, [&] {
                return time_token({{"hours", *hours}, {"minutes", *minutes}, {"seconds", *seconds}}, zone);
            });
        return;
    }
    if (zero_pair(parts[1])) {
        sink.emit(end, minutes_weight, class_time, [&] { return time_token({{"hours", *hours}}, zone); });
        return;
    }
    if (const std::optional<std::string_view> minutes = minute_words(parts[1]))
        sink.emit(end, minutes_weight, class_time,
                  [&] { return time_token({{"hours", *hours}, {"minutes", *minutes}}, zone); });
}

} // namespace

void te_time_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    std::string_view clock = span;
    std::string_view zone;
    for (const TePair& row : te_time_zones()) {
        // The size test keeps the index of the preceding character in range, and the space test
        // stops a zone from matching the tail of a longer word. The first matching row wins.
        if (span.size() > row.written.size() && span.ends_with(row.written) &&
            span[span.size() - row.written.size() - 1] == ' ') {
            zone = row.spoken;
            clock = span.substr(0, span.size() - row.written.size() - 1);
            break;
        }
    }
    if (twelve_hour(clock, zone, end, sink))
        return;
    if (clock.find(':') != std::string_view::npos)
        twenty_four_hour(clock, zone, end, sink);
}

} // namespace tavro::normaliser::te
