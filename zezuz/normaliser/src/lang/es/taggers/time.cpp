/*
 * Reads clock times that start at a digit, such as "10:30", "10 h 30 min" or an hour with a
 * suffix, and writes them as time fields. scan_times first applies a cheap gate, then readings_at
 * builds every combination of hour, minutes, seconds, suffix and zone into one list, and those
 * that end at a boundary go to the sink. The builders work by copying a shorter reading and moving
 * its end, so short and long forms stand side by side. Proposing keeps each reading under its key,
 * and rendering writes the chosen one from there or scans again.
 */
#include "lang/es/es_language.h"
#include "lang/common/span_white.h"
#include "lang/es/number_forms.h"
#include "lang/es/number_words.h"
#include "lang/es/tables.h"
#include "lang/es/taggers/reader.h"
#include "lang/es/taggers/taggers.h"
#include "lang/es/text_edits.h"
#include "built_once.h"
#include "text/replace.h"
#include "text_scratch.h"

#include <array>

namespace tavro::normaliser::es {
namespace {

// Shared by all time readings, along with rank 0, so at one start only the end distinguishes their
// keys.
constexpr std::int64_t time_weight = 1090000;
constexpr std::size_t most_clock_readings = 12;

using Words = std::optional<std::string>;

// The fields hold finished words, and end is the position just past the reading. Missing minutes
// mean either "00" or none written. The braced initialisers below rely on this order of fields.
struct TimeReading {
    std::size_t end = 0;
    std::string hours;
    Words minutes;
    Words seconds;
    Words suffix;
    Words zone; // with its signed offset, where there is one
};

// Hours are feminine ("una", "veintiuna").
const std::array<std::string, 25>& hour_words()
{
    // Covers 0 to 24, so a caller must check the hour before indexing. The replacements handle
    // both spellings of the masculine: "veintiún" becomes "veintiuna", and a final "un" gains its
    // "a".
    static const BuiltOnce<std::array<std::string, 25>> words(+[] {
        std::array<std::string, 25> out;
        for (std::size_t h = 0; h < out.size(); ++h) {
            out[h] = es_cardinal_words(std::to_string(h)).value().words;
            replace_all(out[h], "ún", "una");
            if (out[h].ends_with("un"))
                out[h] += 'a';
            else
                replace_all(out[h], "un ", "una ");
        }
        return out;
    });
    return words.get();
}

struct Part {
    std::size_t end;
    Words words; // none for "00"
};

// In this order: "00" (no words), one digit 1 to 9, two digits 01 to 59.
std::vector<Part> minute_parts(Chars chars, std::size_t pos)
{
    // Gives at most two parts, and leaves the choice to the caller: "30" gives "3" and "30", "05"
    // only the two-digit part, "75" only "7", and a lone "0" nothing.
    std::vector<Part> out;
    if (!es_digit_at(chars, pos))
        return out;
    const unsigned d = chars[pos] - '0';
    const bool two = es_digit_at(chars, pos + 1);
    const unsigned v = two ? d * 10 + (chars[pos + 1] - '0') : 0;
    if (two && v == 0)
        out.push_back({pos + 2, std::nullopt});
    if (d >= 1)
        out.push_back({pos + 1, es_cardinal_words(std::to_string(d)).value().words});
    if (two && v >= 1 && v <= 59)
        out.push_back({pos + 2, es_cardinal_words(std::to_string(v)).value().words});
    return out;
}

// Appends the reading as it stands, then a copy for each zone that matches after it, then the
// copies with a signed offset. The reading must not be an element of out, since push_back may move
// the storage while the reading is still in use.
void with_zones(Chars chars, const TimeReading& reading, std::vector<TimeReading>& out)
{
    out.push_back(reading);
    const std::size_t z = es_skip_space(chars, reading.end);
    PrefixWalk walk = word_table_prefix_walk(es_time_zones(), chars, z);
    while (const auto match = word_table_prefix_next(walk)) {
        TimeReading zoned = reading;
        zoned.zone = match->entry->spoken;
        zoned.end = z + match->consumed;
        out.push_back(zoned);
        std::size_t s = zoned.end;
        if (s < chars.size() && chars[s] == ' ')
            ++s;
        if (s >= chars.size() || (chars[s] != '+' && chars[s] != '-'))
            continue;
        const std::string sign = chars[s] == '+' ? "más" : "menos";
        std::size_t d = s + 1;
        if (d < chars.size() && chars[d] == ' ')
            ++d;
        if (!es_digit_at(chars, d))
            continue;
        TimeReading offset = zoned;
        // Takes the first digit alone even if more follow; the boundary test in scan_times decides
        // whether such a reading stays.
        offset.zone = *zoned.zone + " " + sign + " " + es_full_uno(es_cardinal_words(std::string(1, char(chars[d]))).value().words);
        offset.end = d + 1;
        out.push_back(offset);
        // Offsets with minutes: "+5:30" has value 5 and hour_end at the colon, and yields the
        // sign, the hour and the minutes. The limit of 24 keeps the index inside hour_words.
        for (const std::size_t hour_end : {d + 1, d + 2}) {
            if (hour_end == d + 2 && !es_digit_at(chars, d + 1))
                continue;
            unsigned value = 0;
            for (std::size_t i = d; i < hour_end; ++i)
                value = value * 10 + (chars[i] - '0');
            if (value > 24 || hour_end >= chars.size() || (chars[hour_end] != ':' && chars[hour_end] != '.'))
                continue;
            for (const Part& minutes : minute_parts(chars, hour_end + 1)) {
                // "00" has no words to add, so "+5:00" gets no reading of its own here.
                if (!minutes.words)
                    continue;
                TimeReading with_minutes = zoned;
                with_minutes.zone = *zoned.zone + " " + sign + " " + hour_words()[value] + " " + *minutes.words;
                with_minutes.end = minutes.end;
                out.push_back(with_minutes);
            }
        }
    }
}

// Unlike with_zones, appends nothing when no suffix matches, so calling it on readings already
// listed does not repeat them. A zone may still follow the suffix.
void with_suffixes(Chars chars, const TimeReading& reading, std::vector<TimeReading>& out)
{
    const std::size_t s = es_skip_space(chars, reading.end);
    PrefixWalk walk = word_table_prefix_walk(es_time_suffixes(), chars, s);
    while (const auto match = word_table_prefix_next(walk)) {
        TimeReading marked = reading;
        marked.suffix = match->entry->spoken;
        marked.end = s + match->consumed;
        with_zones(chars, marked, out);
    }
}

struct Hour {
    unsigned value;
    std::size_t end;
};

// The character at start must be a digit, which passes_time_gate has checked. "10:30" gives 1 and
// 10; values may reach 99, so callers test the range.
std::vector<Hour> hours_at(Chars chars, std::size_t start)
{
    std::vector<Hour> out{{chars[start] - U'0', start + 1}};
    if (es_digit_at(chars, start + 1))
        out.push_back({(chars[start] - U'0') * 10 + (chars[start + 1] - U'0'), start + 2});
    return out;
}

// Hours, then ":" or "." and minutes, then seconds the same way. After a
// full stop a clock writes its minutes and seconds with two digits: "2.1.4"
// is a section's number and "versión 2.1" a version's, not a time.
std::vector<TimeReading> clock_readings(Chars chars, const Hour& hour)
{
    std::vector<TimeReading> out;
    if (hour.end >= chars.size() || (chars[hour.end] != ':' && chars[hour.end] != '.'))
        return out;
    // start - 1 is the separator, and each separator is judged by itself. In "10.30" start is 3:
    // "3" ends at 4 and is refused, "30" ends at 5 and passes.
    const auto two_digits = [&](const Part& part, std::size_t start) {
        return chars[start - 1] != '.' || part.end == start + 2;
    };
    for (const Part& minutes : minute_parts(chars, hour.end + 1)) {
        if (!two_digits(minutes, hour.end + 1))
            continue;
        if (out.size() >= most_clock_readings)
            break;
        TimeReading reading{minutes.end, hour_words()[hour.value], minutes.words, {}, {}, {}};
        out.push_back(reading);
        if (minutes.end >= chars.size() || (chars[minutes.end] != ':' && chars[minutes.end] != '.'))
            continue;
        // "10:30:15" lists "10:3", "10:30", "10:30:1" and "10:30:15" in that order; the one-digit
        // minute stops at "0", which is no separator.
        for (const Part& seconds : minute_parts(chars, minutes.end + 1)) {
            if (!two_digits(seconds, minutes.end + 1))
                continue;
            if (out.size() >= most_clock_readings)
                break;
            TimeReading with_seconds = reading;
            // Seconds of "00" leave this empty, but the end still moves past them.
            with_seconds.seconds = seconds.words;
            with_seconds.end = seconds.end;
            out.push_back(with_seconds);
        }
    }
    return out;
}

void hour_and_units(Chars chars, const Hour& hour, std::vector<TimeReading>& out)
{
    const std::size_t h = es_skip_space(chars, hour.end);
    if (h >= chars.size() || chars[h] != 'h')
        return;
    const std::size_t m = es_skip_space(chars, h + 1);
    for (const Part& minutes : minute_parts(chars, m)) {
        // "10h30": two digits of minutes glued to the "h" need no unit.
        if (m == h + 1 && minutes.end == m + 2)
            with_zones(chars, TimeReading{minutes.end, hour_words()[hour.value], minutes.words, {}, {}, {}}, out);
        const std::size_t u = es_skip_space(chars, minutes.end);
        // "min" also spells "m", so both units match there; the shorter one finds no seconds,
        // because "i" is not a digit.
        for (const std::u32string_view unit : {std::u32string_view(U"min"), std::u32string_view(U"m")}) {
            if (!es_spells(chars, u, unit))
                continue;
            const TimeReading reading{u + unit.size(), hour_words()[hour.value], minutes.words, {}, {}, {}};
            with_zones(chars, reading, out);
            const std::size_t s = es_skip_space(chars, reading.end);
            // Seconds are reached only through minutes with a unit, so "10 h 15 s" gets no reading
            // with seconds.
            for (const Part& seconds : minute_parts(chars, s)) {
                const std::size_t su = es_skip_space(chars, seconds.end);
                for (const std::u32string_view second_unit : {std::u32string_view(U"seg"), std::u32string_view(U"s")}) {
                    if (!es_spells(chars, su, second_unit))
                        continue;
                    TimeReading with_seconds = reading;
                    with_seconds.seconds = seconds.words;
                    with_seconds.end = su + second_unit.size();
                    with_zones(chars, with_seconds, out);
                }
            }
        }
    }
}

// The order of the passes is the order in which the sink receives the readings. Plain clock and
// "h" forms take hours 0 to 24, suffixed forms only 1 to 12.
void readings_at(Chars chars, std::size_t start, std::vector<TimeReading>& out)
{
    const std::vector<Hour> hours = hours_at(chars, start);
    for (const Hour& hour : hours)
        if (hour.value <= 24)
            for (const TimeReading& reading : clock_readings(chars, hour)) {
                with_zones(chars, reading, out);
                const std::size_t h = es_skip_space(chars, reading.end);
                if (h < chars.size() && chars[h] == 'h') {
                    // The "h" in "10:30 h" adds no words; it only extends the span.
                    TimeReading with_h = reading;
                    with_h.end = h + 1;
                    with_zones(chars, with_h, out);
                }
            }
    for (const Hour& hour : hours)
        if (hour.value >= 1 && hour.value <= 12)
            for (const TimeReading& reading : clock_readings(chars, hour))
                with_suffixes(chars, reading, out);
    for (const Hour& hour : hours)
        if (hour.value <= 24)
            hour_and_units(chars, hour, out);
    for (const Hour& hour : hours) {
        if (hour.value > 24)
            continue;
        const std::size_t h = es_skip_space(chars, hour.end);
        if (h < chars.size() && chars[h] == 'h')
            with_zones(chars, TimeReading{h + 1, hour_words()[hour.value], {}, {}, {}, {}}, out);
    }
    // A bare hour counts as a time only with a suffix, so "10" alone gives nothing.
    for (const Hour& hour : hours)
        if (hour.value >= 1 && hour.value <= 12)
            with_suffixes(chars, TimeReading{hour.end, hour_words()[hour.value], {}, {}, {}, {}}, out);
}

// Serves both the sink and the kept readings, so either route writes the same text. Fields without
// words are left out.
std::string time_text(const TimeReading& r)
{
    std::string out = "time { hours: \"" + r.hours + "\"";
    if (r.minutes)
        out += " minutes: \"" + *r.minutes + "\"";
    if (r.seconds)
        out += " seconds: \"" + *r.seconds + "\"";
    if (r.suffix)
        out += " suffix: \"" + *r.suffix + "\"";
    if (r.zone)
        out += " zone: \"" + *r.zone + "\"";
    return out + " preserve_order: true }";
}

// Turns away most positions before any words are built. A suffix glued to the hour must begin with
// a letter listed here, so a new one in the table may need its letter added.
bool passes_time_gate(Chars chars, std::size_t start)
{
    if (!es_digit_at(chars, start))
        return false;
    std::size_t e = start + 1;
    if (es_digit_at(chars, e))
        ++e;
    // A third digit rules out an hour: "123" stops here.
    if (es_digit_at(chars, e))
        return false;
    if (e == chars.size())
        return true;
    const char32_t c = chars[e];
    return is_span_white(c) || c == '.' || c == ':' || c == 'A' || c == 'P' || c == 'a' || c == 'p' || c == 'h';
}

void scan_times(Chars chars, std::size_t start, ReadingSink& sink)
{
    if (!passes_time_gate(chars, start))
        return;
    // The thread's list, emptied here, keeps its storage from call to call.
    const auto readings = call_scratch<std::vector<TimeReading>>();
    readings_at(chars, start, *readings);
    for (const TimeReading& reading : *readings) {
        // The builders offer prefixes freely, such as "10:3" out of "10:30"; a reading stays only
        // at the text's end or before a character that es_is_boundary accepts.
        if (reading.end < chars.size() && !es_is_boundary(chars[reading.end]))
            continue;
        es_emit_kept(sink, start, reading.end, time_weight, 0, reading, time_text);
    }
}

} // namespace

void EsTimeTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    es_propose_with(scan_times, chars, pos, out);
}

void EsTimeTagger::render(Chars chars, std::size_t start, SpanCandidate& candidate) const
{
    // The type named here selects the record, so it must be the one scan_times keeps.
    es_render_kept<TimeReading>(scan_times, time_text, chars, start, candidate);
}

} // namespace tavro::normaliser::es
