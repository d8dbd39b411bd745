// Clock times of one span ("10:30", "૧૦:૩૦", "9:05 pm", "10:30:15 IST")
// and ranges of two ("10:00 - 11:30"), with the words already spoken.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/common/spaces.h"
#include "lang/gu/gujarati.h"
#include "text/ascii_chars.h"
#include "text/split.h"

namespace tavro::normaliser::gu {
namespace {

// The half of the day written beside the time; none means that no marker was recognised.
enum class Marker : std::uint8_t { none, morning, afternoon };

// One way to read the end of the text: what is left for the clock digits once a zone, a marker or
// both have been cut off.
struct Variant {
    std::string_view text;
    Marker marker = Marker::none;
    std::string_view zone; // spoken; empty: none
};

constexpr std::array<std::pair<std::string_view, Marker>, 12> markers{{
    {"am", Marker::morning},
    {"AM", Marker::morning},
    {"a.m.", Marker::morning},
    {"A.M.", Marker::morning},
    {"a.m", Marker::morning},
    {"A.M", Marker::morning},
    {"pm", Marker::afternoon},
    {"PM", Marker::afternoon},
    {"p.m.", Marker::afternoon},
    {"P.M.", Marker::afternoon},
    {"p.m", Marker::afternoon},
    {"P.M", Marker::afternoon},
}};

// Picks the spoken part of the day for an hour the caller has limited to 1 to 12. Morning gives
// "રાત્રે" for 12 and 1 to 3, else "સવારે"; afternoon gives "બપોરે" for 12 and 1 to 3, "સાંજે" for
// 4 to 7 and "રાત્રે" for 8 to 11.
std::string_view period_word(Marker marker, unsigned hour)
{
    const bool late_night = hour == 12 || hour <= 3;
    if (marker == Marker::morning)
        return late_night ? "રાત્રે" : "સવારે";
    if (late_night)
        return "બપોરે";
    return hour <= 7 ? "સાંજે" : "રાત્રે";
}

std::optional<unsigned> number_of(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    // The digit check comes first because the loop dereferences gu_digit without testing it.
    if (!gu_all_digits(chars) || chars.size() > 2)
        return std::nullopt;
    unsigned value = 0;
    for (char32_t c : chars)
        value = value * 10 + *gu_digit(c);
    return value;
}

// Lists the whole text, then the text without a zone, then each of these without its marker. For
// "10:30 pm IST" the zone has to go first, since "pm" is not at the end until then.
std::vector<Variant> variants(std::string_view text)
{
    std::vector<Variant> out{{text, Marker::none, {}}};
    const char32_t last = last_code_point(text);
    if (gu_is_capital(last))
        for (const auto& [written, spoken] : gu_time_zones().rows())
            if (text.size() > written.size() + 1 && text.ends_with(written) &&
                text[text.size() - written.size() - 1] == ' ')
                out.push_back({text.substr(0, text.size() - written.size() - 1), Marker::none, spoken});
    // The count is fixed here, so the variants added below are not searched for a second marker.
    const std::size_t found = out.size();
    for (std::size_t v = 0; v < found; ++v) {
        // A copy, not a reference: push_back below may move the vector's elements.
        const Variant base = out[v];
        // The markers all end in ".", "M" or "m", so other texts skip the table.
        if (!(base.text.ends_with(".") || base.text.ends_with("M") || base.text.ends_with("m")))
            continue;
        for (const auto& [written, marker] : markers) {
            if (!base.text.ends_with(written))
                continue;
            std::string_view rest = base.text.substr(0, base.text.size() - written.size());
            // Dropping one space makes "9:05pm" and "9:05 pm" give the same text.
            if (rest.ends_with(" "))
                rest.remove_suffix(1);
            out.push_back({rest, marker, base.zone});
        }
    }
    return out;
}

std::string trimmed(std::string_view text)
{
    return std::string(trim_leading_spaces(trim_trailing_spaces(text)));
}

bool time_char(char32_t c)
{
    return gu_is_digit(c) || is_ascii_letter(c) || c == U' ' || c == U'-' || c == U'.' || c == U':' || c == 0x2013;
}

} // namespace

// The readings of one time text: fields, each followed by a space.
GuReadings gu_time_readings(std::string_view text, bool words)
{
    GuReadings out;
    for (const Variant& v : variants(text)) {
        std::vector<std::string_view> parts = split_all(v.text, ':');
        if (parts.size() < 2 || parts.size() > 3)
            continue;
        // The part must match a table entry whole, so a variant with a zone or marker still
        // attached fails in one of these lookups unless the table lists it so.
        const auto hour = gu_hour_words().find(parts[0]);
        if (!hour)
            continue;
        std::string fields;
        std::int64_t base = 0;
        if (v.marker != Marker::none) {
            const auto value = number_of(parts[0]);
            // A marker goes with a 12-hour clock, so "15:30 pm" gets no reading from its marker
            // variant.
            if (!value || *value < 1 || *value > 12)
                continue;
            if (words)
                fields = field_text("period", period_word(v.marker, *value)) + " ";
            base = -100000;
        }
        if (words)
            fields += field_text("hours", *hour) + " ";
        const std::string zone = v.zone.empty() || !words ? std::string() : field_text("zone", v.zone) + " ";
        // A full hour gets a reading without a minutes field, which is later spoken with "વાગ્યે".
        // The minute lookup below may add a second reading.
        if (parts.size() == 2 && (parts[1] == "00" || parts[1] == "૦૦"))
            out.push_back({fields + zone, base + 300000});
        const auto minutes = gu_minute_words().find(parts[1]);
        if (!minutes)
            continue;
        if (words)
            fields += field_text("minutes", *minutes) + " ";
        // Hours and minutes weigh 300000 more than a time with seconds. "9:05 pm" comes to -100000
        // + 300000 = 200000, and gu_read_time adds 1100000 for 1300000.
        std::int64_t weight = base + 300000;
        if (parts.size() == 3) {
            const auto seconds = gu_minute_words().find(parts[2]);
            if (!seconds)
                continue;
            if (words)
                fields += field_text("seconds", *seconds) + " ";
            weight = base;
        }
        out.push_back({fields + zone, weight});
    }
    return out;
}

// Pushes the span as a single time, then tries every "-" and en dash in it as the middle of a
// range. A character that cannot occur in a time ends the work at once.
void gu_read_time(std::string_view span, GuSink& out)
{
    for (char32_t c : code_point_string(span))
        if (!time_char(c))
            return;
    const bool words = out.text();
    for (const GuReading& r : gu_time_readings(span, words))
        out.push(r.weight + 1100000, class_time, [&] { return "time { " + r.words + " }"; });
    for (std::size_t i = 0; i < span.size(); ++i) {
        // Width of the dash in bytes: 1 for "-", 3 for the en dash, 0 for no dash here.
        std::size_t mark = 0;
        if (span[i] == '-')
            mark = 1;
        else if (span.substr(i, 3) == "\u2013")
            mark = 3;
        if (mark == 0)
            continue;
        std::string_view left = span.substr(0, i);
        std::string_view right = span.substr(i + mark);
        if (left.ends_with(" "))
            left.remove_suffix(1);
        if (right.starts_with(" "))
            right.remove_prefix(1);
        const GuReadings rights = gu_time_readings(right, words);
        // Every left reading is paired with every right one. In "10:00 - 11:30" two sides of
        // 300000 each give 300000 + 1090000 + 300000 = 1690000.
        for (const GuReading& l : gu_time_readings(left, words))
            for (const GuReading& r : rights)
                out.push(l.weight + 1090000 + r.weight, class_time, [&] {
                    return "time { start { " + trimmed(l.words) + " } end { " + trimmed(r.words) +
                           " } preserve_order: true }";
                });
        // Steps over the remaining bytes of an en dash; the loop adds the last one.
        i += mark - 1;
    }
}

} // namespace tavro::normaliser::gu
