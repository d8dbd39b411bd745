/*
 * Reads a span as a clock time in up to three ways and offers a candidate for each that fits. The
 * TimeSpan constructor first cuts a known zone off the end, so ranges, marked and the plain
 * reading all work on the same remaining text and add the same zone. Hours, minutes and seconds
 * become words through table lookups, and a key the table lacks drops that reading. A Clock
 * carries the words found to the functions that build the token text.
 */
#include "lang/bn/time.h"

#include "lang/bn/number_words.h"
#include "lang/bn/tables.h"
#include "lang/bn/token_fields.h"
#include "lang/common/spaces.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::bn {
namespace {

constexpr std::int64_t range_weight = 1050000;
constexpr std::int64_t marked_weight = 1390000;
constexpr std::int64_t marked_seconds_weight = 1090000;
// Plain clocks start from this base: "9:30:15" weighs 1100000, "9:00:15" 1200000 and "9:30"
// 1400000.
constexpr std::int64_t clock_base = 1100000;
constexpr std::int64_t clock_without_seconds = 300000;
constexpr std::int64_t clock_with_a_zero = 100000;

struct TimeMark {
    std::string_view written;
    bool afternoon;
};
constexpr std::array<TimeMark, 10> time_marks{{{"am", false},
                                               {"AM", false},
                                               {"a.m.", false},
                                               {"A.M.", false},
                                               {"এএম", false},
                                               {"pm", true},
                                               {"PM", true},
                                               {"p.m.", true},
                                               {"P.M.", true},
                                               {"পিএম", true}}};
constexpr std::array<std::string_view, 2> clock_range_separators{"-", "–"};

// The key is copied for the search, but the result is a view, so the table's text must outlive it.
std::optional<std::string_view> look_up(const BnWordMap& table, std::string_view key)
{
    const auto found = table.find(std::string(key));
    if (found == table.end())
        return std::nullopt;
    return found->second;
}

// Both digits must be of one script; a mixed pair goes to the tables like other minutes.
bool is_double_zero(std::string_view text)
{
    return text == "00" || text == "০০";
}

// Unset minutes or seconds are left unspoken, whether they were written as a double zero or not
// written at all.
struct Clock {
    std::string_view hours;
    std::optional<std::string_view> minutes = std::nullopt;
    std::optional<std::string_view> seconds = std::nullopt;
    std::int64_t extra_weight = 0;
};

// One to three parts apart by colons; none with more.
std::optional<std::array<std::optional<std::string_view>, 3>> split_colon(std::string_view text)
{
    // "9:30" fills two parts and leaves the third unset, while "9:" has a second part that is set
    // but empty. Callers test the second part to insist on a colon.
    std::array<std::optional<std::string_view>, 3> parts;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t colon = text.find(':');
        parts[i] = text.substr(0, colon);
        if (colon == std::string_view::npos)
            return parts;
        text.remove_prefix(colon + 1);
    }
    return std::nullopt;
}

// The hour and, unless they are zero, the minutes of "H:MM".
std::optional<Clock> parse_hours_minutes(std::string_view text)
{
    // Cuts at the first colon only, so "9:30:15" would look up "30:15" as its minutes.
    const std::size_t colon = text.find(':');
    if (colon == std::string_view::npos)
        return std::nullopt;
    const auto hours = look_up(bn_time_hours(), text.substr(0, colon));
    const std::string_view minutes = text.substr(colon + 1);
    if (!hours)
        return std::nullopt;
    if (is_double_zero(minutes))
        return Clock{*hours};
    const auto minute = look_up(bn_time_minutes(), minutes);
    if (!minute)
        return std::nullopt;
    return Clock{*hours, *minute};
}

std::optional<Clock> parse_clock(std::string_view text)
{
    const auto parts = split_colon(text);
    if (!parts || !(*parts)[1])
        return std::nullopt;
    const auto hours = look_up(bn_time_hours(), *(*parts)[0]);
    if (!hours)
        return std::nullopt;
    Clock clock{*hours};
    const std::string_view minutes = *(*parts)[1];
    // The assignment sits inside the condition: a double zero skips the lookup and leaves minutes
    // unset, otherwise a failed lookup ends the reading. Seconds below follow the same pattern.
    if (!is_double_zero(minutes) && !(clock.minutes = look_up(bn_time_minutes(), minutes)))
        return std::nullopt;
    if (!(*parts)[2]) {
        clock.extra_weight = clock_without_seconds;
        return clock;
    }
    const std::string_view seconds = *(*parts)[2];
    if (!is_double_zero(seconds) && !(clock.seconds = look_up(bn_time_seconds(), seconds)))
        return std::nullopt;
    clock.extra_weight = clock.minutes && clock.seconds ? 0 : clock_with_a_zero;
    return clock;
}

std::string time_token(const Clock& clock, std::optional<std::string_view> day_part, std::string_view zone)
{
    std::string fields;
    if (day_part)
        bn_add_field(fields, "suffix", *day_part);
    bn_add_field(fields, "hours", clock.hours);
    if (clock.minutes)
        bn_add_field(fields, "minutes", *clock.minutes);
    if (clock.seconds)
        bn_add_field(fields, "seconds", *clock.seconds);
    if (!zone.empty())
        bn_add_field(fields, "zone", zone);
    return bn_token("time", fields);
}

// The hour word and "টা" are joined without a space, then the minutes follow after one. Seconds
// are not looked at, as parse_hours_minutes never sets them.
std::string spoken_side(const Clock& clock)
{
    std::string text = std::string(clock.hours) + "টা";
    if (clock.minutes)
        (text += ' ') += *clock.minutes;
    return text;
}

// Expects a 24-hour value; 20 to 23 and 0 to 3 both fall through to the last return.
std::string_view day_part(unsigned hour)
{
    if (hour >= 4 && hour <= 5)
        return "ভোর";
    if (hour >= 6 && hour <= 11)
        return "সকাল";
    if (hour >= 12 && hour <= 15)
        return "দুপুর";
    if (hour >= 16 && hour <= 17)
        return "বিকাল";
    if (hour >= 18 && hour <= 19)
        return "সন্ধ্যা";
    return "রাত";
}

// The value of a text of digits, or none.
std::optional<unsigned> digits_value(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t at = 0, length = 0; at < text.size(); at += length) {
        const auto digit = bn_digit(decode_at(text, at, length));
        // Checking before the multiplication keeps the value at 1009 or less, so a long run of
        // digits cannot overflow. Leading zeros are fine: "09" gives 9.
        if (!digit || value > 100)
            return std::nullopt;
        value = value * 10 + *digit;
    }
    return value;
}

class TimeSpan {
public:
    TimeSpan(std::string_view span, std::size_t end, ReadingSink& sink) : clock_text_(span), end_(end), sink_(sink)
    {
        for (const BnPair& zone : bn_time_zones()) {
            // Demands at least one byte before the space and the zone, which also keeps the index
            // below in range. The first zone in table order that fits wins; with none, zone_ stays
            // empty and the whole span is the clock text.
            if (span.size() <= zone.written.size() + 1 || !span.ends_with(zone.written))
                continue;
            const std::size_t space = span.size() - zone.written.size() - 1;
            if (span[space] != ' ')
                continue;
            zone_ = zone.spoken;
            clock_text_ = span.substr(0, space);
            break;
        }
    }

    void read()
    {
        ranges();
        marked();
        if (const auto clock = parse_clock(clock_text_))
            emit(clock_base + clock->extra_weight, [&] { return time_token(*clock, std::nullopt, zone_); });
    }

private:
    void emit(std::int64_t weight, const auto& build)
    {
        sink_.emit(end_, weight, rank_of(BnKind::time), build);
    }

    void ranges()
    {
        for (std::string_view separator : clock_range_separators) {
            const std::size_t at = clock_text_.find(separator);
            if (at == std::string_view::npos)
                continue;
            const auto from = parse_hours_minutes(clock_text_.substr(0, at));
            // Skips the separator by its byte size, since "–" takes three bytes in UTF-8. Spaces
            // around it are not trimmed and stay in the lookup keys.
            const auto to = parse_hours_minutes(clock_text_.substr(at + separator.size()));
            if (from && to)
                emit(range_weight, [&] {
                    std::string fields;
                    // Both sides go into one field as a ready phrase, because the hours and
                    // minutes fields hold a single time.
                    bn_add_field(fields, "morphosyntactic_features", spoken_side(*from) + " থেকে " + spoken_side(*to));
                    if (!zone_.empty())
                        bn_add_field(fields, "zone", zone_);
                    return bn_token("time", fields);
                });
        }
    }

    void marked()
    {
        for (const TimeMark& mark : time_marks) {
            // No mark is the ending of another, so at most one fits a text.
            if (!clock_text_.ends_with(mark.written))
                continue;
            // Trimming makes "9:30pm" and "9:30 pm" read alike.
            const std::string_view rest =
                trim_trailing_spaces(clock_text_.substr(0, clock_text_.size() - mark.written.size()));
            const auto parts = split_colon(rest);
            if (!parts || !(*parts)[1])
                continue;
            const std::string_view hour = *(*parts)[0];
            const auto value = digits_value(hour);
            const auto hours = look_up(bn_time_hours(), hour);
            // The hour is needed twice: as a number from 1 to 12 to choose the part of the day,
            // and as a word from the table.
            if (!value || *value < 1 || *value > 12 || !hours)
                continue;
            // The remainder turns 12 into 0 before the afternoon shift: 12 am becomes 0 (রাত), 12
            // pm becomes 12 (দুপুর) and 4 pm becomes 16 (বিকাল).
            const std::string_view day = day_part(*value % 12 + (mark.afternoon ? 12 : 0));
            Clock clock{*hours};
            const std::string_view minutes = *(*parts)[1];
            if (!(*parts)[2]) {
                if (!is_double_zero(minutes) && !(clock.minutes = look_up(bn_time_minutes(), minutes)))
                    continue;
                emit(marked_weight, [&] { return time_token(clock, day, zone_); });
                continue;
            }
            // With seconds written, both parts go straight to the tables without the double-zero
            // shortcut, and a miss in either gives no candidate.
            clock.minutes = look_up(bn_time_minutes(), minutes);
            clock.seconds = look_up(bn_time_seconds(), *(*parts)[2]);
            if (clock.minutes && clock.seconds)
                emit(marked_seconds_weight, [&] { return time_token(clock, day, zone_); });
        }
    }

    // Views the caller's span, so the object must not outlive the call that made it.
    std::string_view clock_text_;
    std::string_view zone_;
    std::size_t end_;
    ReadingSink& sink_;
};

} // namespace

void bn_propose_time(std::string_view span, std::size_t end, ReadingSink& sink)
{
    TimeSpan(span, end, sink).read();
}

} // namespace tavro::normaliser::bn
