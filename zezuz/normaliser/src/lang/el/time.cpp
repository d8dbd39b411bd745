/*
 * Turns a written clock time into Greek words, or gives none when the span is not one.
 * el_recognize_time tries the span as midnight, then as a range, then with a day half or a time
 * zone cut off its end, and last as a bare time. Apart from midnight, these hand their clock parts
 * to el_clock_words, which checks the numbers before it builds words.
 */
#include "lang/el/time.h"

#include "lang/common/one_space.h"
#include "lang/el/number.h"
#include "lang/el/numeric.h"
#include "text/split.h"

#include <array>
#include <vector>

namespace tavro::normaliser::el {
namespace {

struct DayHalf {
    std::string_view written;
    std::string_view spoken;
};
// The written spellings, with full, partial or no dots or in Latin letters, come down to two
// spoken forms.
constexpr std::array<DayHalf, 10> day_halves{{
    {"π.μ.", "π.μ."},
    {"π.μ", "π.μ."},
    {"πμ", "π.μ."},
    {"μ.μ.", "μ.μ."},
    {"μ.μ", "μ.μ."},
    {"μμ", "μ.μ."},
    {"AM", "π.μ."},
    {"PM", "μ.μ."},
    {"am", "π.μ."},
    {"pm", "μ.μ."},
}};
constexpr std::array<std::string_view, 6> time_zones{"UTC", "GMT", "EET", "EEST", "CET", "CEST"};

// Checks nothing itself: callers make sure of one or two ASCII digits first, so the value stays
// below 100 and cannot overflow.
unsigned value_of(std::string_view digits)
{
    unsigned value = 0;
    for (const char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    return value;
}

bool two_digits_below_sixty(std::string_view part)
{
    return part.size() == 2 && all_ascii_digits(part) && value_of(part) < 60;
}

std::string number_of(unsigned value) { return *el_number_words(std::to_string(value)); }

} // namespace

Words el_clock_words(std::string_view text, bool seconds_allowed)
{
    const std::vector<std::string_view> parts = split_all(text, ':');
    if (parts.size() < 2 || parts.size() > (seconds_allowed ? 3U : 2U))
        return std::nullopt;
    const std::string_view hour = parts[0];
    // The hour may have one digit, the minutes may not: "9:05" is read, "9:5" and "24:00" are not.
    if (hour.empty() || hour.size() > 2 || !all_ascii_digits(hour) || value_of(hour) >= 24)
        return std::nullopt;
    if (!two_digits_below_sixty(parts[1]) || (parts.size() == 3 && !two_digits_below_sixty(parts[2])))
        return std::nullopt;
    return accepted([&] {
        const unsigned h = value_of(hour);
        std::string out = h == 0 ? std::string("μηδέν") : el_gendered_number_words(number_of(h), false);
        // Zero minutes and zero seconds are left unsaid, so "9:00" is the hour alone.
        if (const unsigned m = value_of(parts[1]); m != 0)
            out.append(" και ").append(number_of(m));
        if (parts.size() == 3)
            if (const unsigned s = value_of(parts[2]); s != 0)
                out.append(" και ").append(number_of(s)).append(" δευτερόλεπτα");
        return out;
    });
}

Words el_recognize_time(std::string_view span)
{
    // Only the whole span is midnight; in "0:00-6:00" or "0:00 UTC" the hour is read as "μηδέν".
    if (span == "0:00" || span == "00:00")
        return accepted([] { return std::string("μεσάνυχτα"); });
    for (const std::string_view separator : range_separators) {
        const std::size_t at = span.find(separator);
        if (at == std::string_view::npos)
            continue;
        const Words first = el_clock_words(span.substr(0, at), false);
        const Words second = el_clock_words(span.substr(at + separator.size()), false);
        // Tests that both sides were read, not that they have text: while proposing, an accepted
        // side is the empty string. If either fails, the next separator is tried.
        if (first && second)
            return accepted([&] { return *first + " έως " + *second; });
    }
    for (const DayHalf& half : day_halves) {
        if (!span.ends_with(half.written))
            continue;
        const Words time = el_clock_words(drop_one_trailing_space(span.substr(0, span.size() - half.written.size())), true);
        if (time)
            return accepted([&] { return *time + " " + std::string(half.spoken); });
    }
    for (const std::string_view zone : time_zones) {
        // The length test comes first, as the index of the character before the zone would wrap
        // below zero for a span no longer than the zone.
        if (span.size() <= zone.size() || !span.ends_with(zone) || span[span.size() - zone.size() - 1] != ' ')
            continue;
        const Words time = el_clock_words(span.substr(0, span.size() - zone.size() - 1), true);
        if (time)
            return accepted([&] { return *time + " " + std::string(zone); });
    }
    return el_clock_words(span, true);
}

} // namespace tavro::normaliser::el
