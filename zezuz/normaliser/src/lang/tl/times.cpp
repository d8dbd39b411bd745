/*
 * Recognises clock times and clock ranges and writes their token text. tl_is_time_span answers
 * whether a span is a time, so the tagger can propose it without text; tl_time_text later parses
 * the same span again and builds the token. Both take the same path: strip a leading "oras " or
 * "ika-", try a range, else take off zone and day-part mark and parse the clock that is left.
 * Whatever the first accepts the second must be able to write, so the two change together.
 */
#include "lang/tl/times.h"

#include "built_once.h"
#include "lang/common/spaces.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <array>
#include <unordered_set>

namespace tavro::normaliser::tl {
namespace {

struct DayPart {
    std::string_view mark;
    std::string_view suffix;
};

// Marks are compared exactly, so each accepted spelling needs its own row: "pm" and "PM" match,
// "Pm" does not.
constexpr std::array<DayPart, 11> day_parts{{
    {"a.m.", "ng umaga"},
    {"A.M.", "ng umaga"},
    {"n.u.", "ng umaga"},
    {"am", "ng umaga"},
    {"AM", "ng umaga"},
    {"p.m.", "ng hapon"},
    {"P.M.", "ng hapon"},
    {"n.h.", "ng hapon"},
    {"pm", "ng hapon"},
    {"PM", "ng hapon"},
    {"n.g.", "ng gabi"},
}};


// Every prefix, by characters, of the day-part marks and the zones.
const std::unordered_set<std::string>& time_word_prefixes()
{
    static const BuiltOnce<std::unordered_set<std::string>> prefixes([] {
        std::unordered_set<std::string> set;
        const auto add = [&](std::string_view word) {
            std::size_t length = 0;
            for (std::size_t i = 0; i < word.size(); i += length) {
                // decode_at sets length to the bytes of the character at i, so a prefix ends on a
                // character boundary. "p.m." adds "p", "p.", "p.m" and "p.m.".
                decode_at(word, i, length);
                set.emplace(word.substr(0, i + length));
            }
        };
        for (const DayPart& part : day_parts)
            add(part.mark);
        for (const auto& [zone, letters] : tl_time_zones())
            add(zone);
        return set;
    });
    return prefixes.get();
}

// Holds spoken words, not digits. Minutes written "00" leave that field empty, so "10:00" carries
// its hours alone.
struct Clock {
    std::string hours;
    std::optional<std::string> minutes;
    std::optional<std::string> seconds;
};

// The words of two digits: none for "00", invalid (false) for other text.
bool minute_words(std::string_view text, std::optional<std::string>& words)
{
    if (text.size() != 2 || !all_ascii_digits(text) || tl_digits_value(text) >= 60)
        return false;
    words.reset();
    // A leading zero is dropped before the words are made: "05" is spoken as "5".
    if (text != "00")
        words = tl_say_digit_string(text.front() == '0' ? text.substr(1) : text);
    return true;
}

// Splits at the separator and checks each part, giving none for text that is not wholly a clock. A
// second separator is accepted for ":" alone, so "3.30.15" fails while "3:30:15" has seconds.
std::optional<Clock> parse_clock(std::string_view text, char separator)
{
    const std::size_t first = text.find(separator);
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::string_view hours = text.substr(0, first);
    std::string_view minutes = text.substr(first + 1);
    std::string_view seconds;
    const std::size_t second = minutes.find(separator);
    if (second != std::string_view::npos) {
        if (separator != ':')
            return std::nullopt;
        seconds = minutes.substr(second + 1);
        minutes = minutes.substr(0, second);
        if (seconds.find(separator) != std::string_view::npos)
            return std::nullopt;
    }
    if (hours.empty() || hours.size() > 2 || !all_ascii_digits(hours) || tl_digits_value(hours) > 24)
        return std::nullopt;
    Clock clock;
    // The checks above leave one or two ASCII digits here. "03" becomes "3" and "00" becomes "0",
    // while a lone "0" stays.
    clock.hours = *tl_say_digit_string(hours.size() == 2 && hours.front() == '0' ? hours.substr(1) : hours);
    if (!minute_words(minutes, clock.minutes))
        return std::nullopt;
    // Minutes may be "00" but seconds may not: "10:30:00" gives no clock, since its seconds have
    // no words.
    if (second != std::string_view::npos && (!minute_words(seconds, clock.seconds) || !clock.seconds))
        return std::nullopt;
    return clock;
}

// "ika-" and the hour, and the minutes linked to "minuto" as a clock time
// speaks them ("tatlumpung minuto").
std::string clock_words(const Clock& clock)
{
    std::string words = "ika-" + clock.hours;
    if (clock.minutes) {
        words += " at " + *clock.minutes;
        // The linker goes onto the last minute word, so it has to be added before " minuto".
        tl_append_linker(words);
        words += " minuto";
    }
    return words;
}

// Has to run before range_sides, which would otherwise take the hyphen of "ika-3:30" for a range
// dash. The result is a view into span.
std::string_view without_prefix(std::string_view span, bool& removed)
{
    removed = true;
    if (span.size() >= 5 && (span.starts_with("oras ") || span.starts_with("Oras ")))
        return span.substr(5);
    if (span.size() >= 4 && (span.starts_with("ika-") || span.starts_with("Ika-")))
        return span.substr(4);
    removed = false;
    return span;
}

struct RangeSides {
    std::string_view left;
    std::string_view right;
};

std::optional<RangeSides> range_sides(std::string_view text)
{
    // A hyphen anywhere wins over an en dash, and the first one splits. An empty side is still
    // returned; the callers turn it down because parse_clock finds no separator in it.
    std::size_t dash = text.find('-');
    std::size_t width = 1;
    if (dash == std::string_view::npos) {
        dash = text.find(tl_en_dash);
        width = tl_en_dash.size();
    }
    if (dash == std::string_view::npos)
        return std::nullopt;
    std::string_view left = text.substr(0, dash);
    std::string_view right = text.substr(dash + width);
    left = trim_trailing_spaces(left);
    right = trim_leading_spaces(right);
    return RangeSides{left, right};
}

// The clock text with a final zone and then a final day-part mark taken off.
struct Marked {
    std::string_view clock;
    std::optional<std::string_view> zone;
    std::optional<std::string_view> suffix;
};

Marked take_marks(std::string_view text)
{
    Marked marked{text, std::nullopt, std::nullopt};
    // The zone is looked for first because it stands last: "10:30 pm PST" loses "PST", then "pm",
    // and leaves "10:30". Each mark needs a space before it, so "10:30pm" stays whole and fails as
    // a clock.
    std::size_t space = marked.clock.rfind(' ');
    if (space != std::string_view::npos) {
        const auto zone = tl_time_zones().find(std::string(marked.clock.substr(space + 1)));
        if (zone != tl_time_zones().end()) {
            marked.zone = zone->second;
            marked.clock = marked.clock.substr(0, space);
        }
    }
    space = marked.clock.rfind(' ');
    if (space != std::string_view::npos)
        for (const DayPart& part : day_parts)
            if (marked.clock.substr(space + 1) == part.mark) {
                marked.suffix = part.suffix;
                marked.clock = marked.clock.substr(0, space);
                break;
            }
    return marked;
}

} // namespace

bool tl_is_clock_time(std::string_view text, char separator)
{
    return parse_clock(text, separator).has_value();
}

bool tl_is_time_span(std::string_view span, bool number_start, bool space_seen)
{
    if (!number_start && !(span.size() >= 5 && (span.starts_with("oras ") || span.starts_with("Oras "))) &&
        !(span.size() >= 4 && (span.starts_with("ika-") || span.starts_with("Ika-"))))
        return false;
    if (span.find_first_of(":.") == std::string_view::npos)
        return false;
    // A cheap way out before any parsing: the word after the number must begin a mark or zone.
    // Spaced ranges such as "10:00 - 11:30" skip this test, as a dash before or right after the
    // space shows.
    if (number_start && space_seen) {
        const std::size_t space = span.find(' ');
        const std::string_view before = span.substr(0, space);
        if (space != std::string_view::npos && before.find('-') == std::string_view::npos &&
            before.find(tl_en_dash) == std::string_view::npos) {
            const std::size_t next = span.find_first_not_of(' ', space);
            if (next != std::string_view::npos && span[next] != '-' && !span.substr(next).starts_with(tl_en_dash)) {
                // With no further space the count is huge, and substr cuts it to the end of the
                // span.
                const std::string_view word = span.substr(next, span.find(' ', next) - next);
                if (time_word_prefixes().count(std::string(word)) == 0)
                    return false;
            }
        }
    }
    bool prefixed = false;
    const std::string_view text = without_prefix(span, prefixed);
    // Text with a dash is a range or no time at all. Both sides need ":", so "10.00-11.30" is
    // refused, as is "10:00-11:30 pm" with its mark.
    if (const auto sides = range_sides(text))
        return tl_is_clock_time(sides->left, ':') && tl_is_clock_time(sides->right, ':');
    const Marked marked = take_marks(text);
    if (marked.clock.find(':') != std::string_view::npos)
        return tl_is_clock_time(marked.clock, ':');
    // A bare "3.30" could be a plain decimal, so a dotted clock needs a prefix, a zone or a day
    // part: "ika-3.30" and "3.30 pm" pass.
    return (prefixed || marked.zone || marked.suffix) && tl_is_clock_time(marked.clock, '.');
}

std::optional<std::string> tl_time_text(std::string_view span)
{
    bool prefixed = false;
    const std::string_view text = without_prefix(span, prefixed);
    if (const auto sides = range_sides(text)) {
        const auto from = parse_clock(sides->left, ':');
        const auto to = parse_clock(sides->right, ':');
        if (!from || !to)
            return std::nullopt;
        return "time { range: \"" + clock_words(*from) + " hanggang " + clock_words(*to) +
               "\" preserve_order: true }";
    }
    const Marked marked = take_marks(text);
    std::optional<Clock> clock;
    if (marked.clock.find(':') != std::string_view::npos)
        clock = parse_clock(marked.clock, ':');
    else if (prefixed || marked.zone || marked.suffix)
        clock = parse_clock(marked.clock, '.');
    if (!clock)
        return std::nullopt;
    // Fields without a value are left out: "10:00 pm" yields hours and the suffix "ng hapon", with
    // no minutes.
    std::string out = "time { hours: \"" + clock->hours + "\" ";
    if (clock->minutes)
        out += "minutes: \"" + *clock->minutes + "\" ";
    if (clock->seconds)
        out += "seconds: \"" + *clock->seconds + "\" ";
    if (marked.suffix)
        out += "suffix: \"" + std::string(*marked.suffix) + "\" ";
    if (marked.zone) {
        std::string letters;
        // Spaces inside the zone's words become no-break spaces. Going byte by byte is fine, as no
        // byte of a multi-byte UTF-8 character equals a space.
        for (const char c : *marked.zone)
            letters += c == ' ' ? std::string("\u00A0") : std::string(1, c);
        out += "zone: \"" + letters + "\" ";
    }
    return out + "preserve_order: true }";
}

} // namespace tavro::normaliser::tl
