// Clock times: H:MM and H:MM:SS in either script, an English morning or
// afternoon marker read as the part of the day, a trailing time zone, and
// ranges of two times.

#include "lang/common/numbers.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/common/trim_ascii_white.h"
#include "lang/mr/readers.h"
#include "lang/mr/tables.h"
#include "text/split.h"

#include <array>
#include <cmath>

namespace tavro::normaliser::mr {
namespace {

constexpr std::int64_t single_time_weight = 1100000;
constexpr std::int64_t time_range_weight = 1090000;

enum class Meridiem : std::uint8_t { none, am, pm };

// The views point into the tagged text and the zone table, so a variant must not outlive either.
struct TimeVariant {
    std::string_view clock;
    Meridiem meridiem = Meridiem::none;
    std::optional<std::string_view> zone;
};

// fields stays empty when no text is wanted; score is set either way.
struct TimeReading {
    std::string fields;
    std::int64_t score = 0;
};

constexpr std::array<std::pair<std::string_view, Meridiem>, 12> meridiem_suffixes{{
    {"am", Meridiem::am},
    {"AM", Meridiem::am},
    {"a.m.", Meridiem::am},
    {"A.M.", Meridiem::am},
    {"a.m", Meridiem::am},
    {"A.M", Meridiem::am},
    {"pm", Meridiem::pm},
    {"PM", Meridiem::pm},
    {"p.m.", Meridiem::pm},
    {"P.M.", Meridiem::pm},
    {"p.m", Meridiem::pm},
    {"P.M", Meridiem::pm},
}};

// Expects am or pm with an hour of 1 to 12, which read_variant has checked; none would be treated
// as pm. Twelve is grouped with the smallest hours: 12 am to 3 am is night, 4 and 5 early morning,
// the rest morning, while pm turns to evening at 4 and to night at 9.
std::string_view day_period_word(Meridiem meridiem, unsigned hour)
{
    if (meridiem == Meridiem::am) {
        if (hour <= 3 || hour == 12)
            return "रात्री";
        return hour <= 5 ? "पहाटे" : "सकाळी";
    }
    if (hour <= 3 || hour == 12)
        return "दुपारी";
    return hour <= 8 ? "संध्याकाळी" : "रात्री";
}

std::optional<std::string_view> hour_word(std::string_view text)
{
    const auto value = mr_one_or_two_digits(text);
    if (!value || *value > 24)
        return std::nullopt;
    return mr_number_word(*value);
}

// Minutes and seconds: two digits, 01 to 59.
std::optional<std::string_view> minute_word(std::string_view text)
{
    const auto value = mr_one_or_two_digits(text);
    // Length is counted in characters, as a Devanagari digit has three bytes, and it refuses
    // "10:5". A zero is refused too; read_variant handles "00" before coming here.
    if (!value || code_point_string(text).size() != 2 || *value < 1 || *value > 59)
        return std::nullopt;
    return mr_number_word(*value);
}

bool is_double_zero(std::string_view text)
{
    return text == "00" || text == "००";
}

std::optional<TimeReading> read_variant(const TimeVariant& variant)
{
    std::array<std::string_view, 3> parts;
    std::size_t count = 0;
    std::string_view rest = variant.clock;
    while (true) {
        const std::size_t colon = rest.find(':');
        // Tested before storing, so that a fourth part such as the 4 in "1:2:3:4" ends the reading
        // and does not run past the array.
        if (count == parts.size())
            return std::nullopt;
        parts[count++] = rest.substr(0, colon);
        if (colon == std::string_view::npos)
            break;
        rest = rest.substr(colon + 1);
    }
    if (count < 2)
        return std::nullopt;
    const auto hours = hour_word(parts[0]);
    if (!hours)
        return std::nullopt;
    double base = 0.0;
    std::string period;
    if (variant.meridiem != Meridiem::none) {
        const auto hour = mr_one_or_two_digits(parts[0]);
        // The 24-hour clock ends where a marker is given: "13:00 PM" has a valid hour word but is
        // refused here.
        if (!hour || *hour < 1 || *hour > 12)
            return std::nullopt;
        base = -0.1;
        if (mr_wants_text())
            period = field_text("period", day_period_word(variant.meridiem, *hour)) + ' ';
    }
    std::optional<std::string_view> minutes;
    std::optional<std::string_view> seconds;
    // Seconds "00" read as the hours and minutes alone; minutes "00" before
    // seconds are spoken as zero minutes.
    const bool with_seconds = count == 3 && !is_double_zero(parts[2]);
    if (with_seconds) {
        minutes = is_double_zero(parts[1]) ? std::optional<std::string_view>("शून्य") : minute_word(parts[1]);
        seconds = minute_word(parts[2]);
        if (!minutes || !seconds)
            return std::nullopt;
    } else if (!is_double_zero(parts[1])) {
        minutes = minute_word(parts[1]);
        if (!minutes)
            return std::nullopt;
    }
    TimeReading reading;
    // The number of written parts counts, not of spoken ones: "10:05:00" has the fields of "10:05"
    // but not the extra 0.3. With a marker the two costs are -0.1 and 0.2 rather than 0 and 0.3.
    reading.score = weight_from_cost(count == 3 ? base : base + 0.3);
    // The checks are all done by now, so the same readings come out whether or not text is wanted.
    if (!mr_wants_text())
        return reading;
    // The order period, hours, minutes, seconds, zone is the one in which verbalize_time reads the
    // fields.
    reading.fields = period + field_text("hours", *hours);
    if (minutes)
        reading.fields += ' ' + field_text("minutes", *minutes);
    if (seconds)
        reading.fields += ' ' + field_text("seconds", *seconds);
    if (variant.zone)
        reading.fields += ' ' + field_text("zone", *variant.zone);
    return reading;
}

std::vector<TimeReading> time_readings(std::string_view text)
{
    // Four are enough: the text as it is, the text without its zone, and each of these without its
    // marker.
    std::array<TimeVariant, 4> variants;
    std::size_t count = 0;
    variants[count++] = {text, Meridiem::none, std::nullopt};
    if (!text.empty() && text.back() >= 'A' && text.back() <= 'Z') {
        for (const TsvRow& row : mr_time_zones().rows()) {
            const std::string& zone = row[0];
            if (text.size() > zone.size() && text.ends_with(zone) && text[text.size() - zone.size() - 1] == ' ') {
                variants[count++] = {text.substr(0, text.size() - zone.size() - 1), Meridiem::none, row[1]};
                break;
            }
        }
    }
    // Fixed before the loop, which appends to the same array, so that a variant with its marker
    // cut off is not searched for another.
    const std::size_t unmarked = count;
    for (std::size_t i = 0; i < unmarked; ++i) {
        const std::string_view clock = variants[i].clock;
        if (clock.empty() || !(clock.back() == '.' || clock.back() == 'M' || clock.back() == 'm'))
            continue;
        for (const auto& [marker, meridiem] : meridiem_suffixes) {
            if (!clock.ends_with(marker))
                continue;
            std::string_view left = clock.substr(0, clock.size() - marker.size());
            left = drop_one_trailing_space(left);
            variants[count++] = {left, meridiem, variants[i].zone};
            break;
        }
    }
    // Variants that do not hold are dropped here. For "10:30 AM" the uncut text fails because "30
    // AM" is not two characters long, and "10:30" with the morning marker stays.
    std::vector<TimeReading> readings;
    for (std::size_t i = 0; i < count; ++i)
        if (auto reading = read_variant(variants[i]))
            readings.push_back(std::move(*reading));
    return readings;
}

} // namespace

void mr_tag_time(std::string_view text, std::uint32_t end, Candidates& out)
{
    for (const TimeReading& reading : time_readings(text))
        mr_push(out, end, single_time_weight + reading.score, kind::time,
                [&] { return "time { " + reading.fields + " }"; });
    for (const std::string_view separator : {"\u2013", "-"}) {
        const auto sides = split_first(text, separator);
        if (!sides)
            continue;
        const auto left = time_readings(trim_ascii_white(sides->before));
        if (left.empty())
            continue;
        const auto right = time_readings(trim_ascii_white(sides->after));
        // Each reading of the left side is paired with each of the right; both carry their own
        // marker and zone, and both scores go into the weight.
        for (const TimeReading& l : left)
            for (const TimeReading& r : right)
                mr_push(out, end, l.score + time_range_weight + r.score, kind::time, [&] {
                    return "time { start { " + l.fields + " } end { " + r.fields + " } preserve_order: true }";
                });
    }
}

} // namespace tavro::normaliser::mr
