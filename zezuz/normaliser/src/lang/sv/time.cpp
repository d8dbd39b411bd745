// Times of day ("14:30", "kl. 9", "klockan 5 e.m.", "12:30:45 CET") and
// ranges of two times ("9:00–17:00").

#include "lang/sv/tables.h"
#include "lang/common/span_white.h"
#include "lang/sv/taggers.h"

#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

namespace tavro::normaliser::sv {
namespace {

// Reads a time of day at one position and, if a dash and a second time follow, offers the range
// before the single time. parse_time collects prefix, hours, minutes and seconds, and
// suffix_and_zone adds what comes after them. Only then is it known whether words mark the text as
// a time, which decides if a bare hour or loosely written seconds may stand. time_fields writes
// the finished reading.
constexpr std::int64_t time_range_weight = 1090000;

struct SvTimeReading {
    unsigned hours = 0;
    // Stays 0 when no minutes are written, and time_fields still writes the field.
    unsigned minutes = 0;
    std::optional<unsigned> seconds;
    std::string_view prefix;
    std::string_view suffix;
    std::string_view zone;
    std::size_t end = 0;
};

bool is_letter(char32_t c)
{
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x80 && is_alphabetic(c));
}

// The digits at pos as a number when there are exactly `length` of them
// (1 or 2 for an hour).
std::optional<unsigned> two_digits(SvText text, std::size_t pos, std::size_t least, std::size_t& end)
{
    // Up to three digits are read so that a longer run fails instead of being cut: "14" gives 14,
    // "143" gives none. least is 1 for hours and 2 for minutes and seconds.
    end = pos;
    while (end < text.size() && end - pos < 3 && is_ascii_digit(text[end]))
        ++end;
    if (end - pos < least || end - pos > 2)
        return std::nullopt;
    unsigned value = 0;
    for (std::size_t i = pos; i < end; ++i)
        value = value * 10 + static_cast<unsigned>(text[i] - U'0');
    return value;
}

// The longest key of the table at p that no letter follows.
const WordTableEntry* longest_key(const WordTable& table, SvText text, std::size_t p, std::size_t& end)
{
    const WordTableEntry* best = nullptr;
    if (p >= text.size())
        return best;
    PrefixWalk walk = word_table_prefix_walk(table, text, p);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t e = p + match->consumed;
        // A key that stops inside a word is passed over. end is compared only once a key has been
        // found, so the caller's old value does no harm.
        if (is_letter(sv_char_at(text, e)) || (best != nullptr && e <= end))
            continue;
        best = match->entry;
        end = e;
    }
    return best;
}

void suffix_and_zone(SvText text, std::size_t s, SvTimeReading& reading)
{
    std::size_t p = s;
    while (p < text.size() && is_span_white(text[p]))
        ++p;
    // Blanks that lead to no suffix or zone stay outside the reading.
    reading.end = s;
    std::size_t end = 0;
    std::optional<std::size_t> zone_at;
    if (const WordTableEntry* suffix = longest_key(sv_time_suffixes(), text, p, end)) {
        reading.suffix = suffix->spoken;
        reading.end = end;
        // After a suffix, or after a prefix without one, the zone needs exactly one blank before
        // it. A time with neither may have any whitespace there, or none.
        if (sv_char_at(text, end) == U' ')
            zone_at = end + 1;
    } else if (!reading.prefix.empty()) {
        if (sv_char_at(text, s) == U' ')
            zone_at = s + 1;
    } else {
        zone_at = p;
    }
    if (zone_at)
        if (const WordTableEntry* zone = longest_key(sv_time_zones(), text, *zone_at, end)) {
            reading.zone = zone->spoken;
            reading.end = end;
        }
}

std::optional<SvTimeReading> parse_time(SvText text, std::size_t p)
{
    SvTimeReading reading;
    // The first match wins, so longer forms come before their own beginnings; with "kl" first,
    // "klockan 5" would leave "ockan 5".
    for (const auto& [written, prefix] : {std::pair<std::u32string_view, std::string_view>{U"klockan är", "klockan är "},
                                          {U"klockan", "klockan "},
                                          {U"kl.", "klockan "},
                                          {U"kl", "klockan "}}) {
        if (!sv_text_at(text, p, written))
            continue;
        reading.prefix = prefix;
        p += written.size();
        while (p < text.size() && is_span_white(text[p]))
            ++p;
        if (p >= text.size())
            return std::nullopt;
        break;
    }
    std::size_t end = 0;
    const auto hours = two_digits(text, p, 1, end);
    if (!hours || *hours > 23)
        return std::nullopt;
    reading.hours = *hours;
    std::size_t numbers_end = end;
    const char32_t first_separator = sv_char_at(text, end);
    std::optional<unsigned> minutes;
    std::optional<std::size_t> minutes_end;
    if (first_separator == U':' || first_separator == U'.') {
        std::size_t after = 0;
        minutes = two_digits(text, end + 1, 2, after);
        if (minutes && *minutes < 60) {
            reading.minutes = *minutes;
            minutes_end = numbers_end = after;
        } else {
            // Minutes of 60 or more count as not written: "kl. 9:75" is read as the hour 9 and
            // ends before the colon.
            minutes.reset();
        }
    }
    char32_t second_separator = 0;
    if (minutes_end) {
        second_separator = sv_char_at(text, *minutes_end);
        // After a prefix both separators must be the same; without one they may differ at this
        // point.
        const bool same = reading.prefix.empty() || second_separator == first_separator;
        std::size_t after = 0;
        if ((second_separator == U':' || second_separator == U'.') && same) {
            const auto seconds = two_digits(text, *minutes_end + 1, 2, after);
            if (seconds && *seconds <= 59) {
                reading.seconds = seconds;
                numbers_end = after;
            }
        }
    }
    suffix_and_zone(text, numbers_end, reading);
    const bool marked = !reading.prefix.empty() || !reading.suffix.empty() || !reading.zone.empty();
    // An hour alone needs a prefix, suffix or zone: "kl. 9" is a time, "9" is not.
    if (!minutes)
        return marked ? std::optional(reading) : std::nullopt;
    // Unmarked seconds stand only between colons. "12:30:45" keeps them, while "12.30.45" becomes
    // 12.30 and its end moves back before ".45".
    if (reading.seconds && !marked && !(first_separator == U':' && second_separator == U':')) {
        reading.seconds.reset();
        reading.end = *minutes_end;
    }
    return reading;
}

std::string number_words(unsigned value)
{
    std::string words;
    sv_spell_below_100(words, value, false);
    return words;
}

std::string time_fields(const SvTimeReading& reading)
{
    std::string text = "time { hours: \"" + std::string(reading.prefix) + number_words(reading.hours) +
                       "\" minutes: \"" + number_words(reading.minutes) + "\"";
    if (reading.seconds)
        text += " seconds: \"" + number_words(*reading.seconds) + "\"";
    if (!reading.suffix.empty())
        text += " suffix: \"" + std::string(reading.suffix) + "\"";
    if (!reading.zone.empty())
        text += " zone: \"" + std::string(reading.zone) + "\"";
    return text + " }";
}

} // namespace

void sv_tag_time(SvText text, std::size_t pos, ReadingSink& sink)
{
    const auto first = parse_time(text, pos);
    if (!first)
        return;
    // One blank is allowed on each side of the dash. Both sides must be times by themselves, so
    // "9–17:00" gives no range.
    std::size_t q = sv_char_at(text, first->end) == U' ' ? first->end + 1 : first->end;
    const char32_t dash = sv_char_at(text, q);
    if (dash == U'\u2013' || dash == U'\u2014' || dash == U'-') {
        const std::size_t second_at = sv_char_at(text, q + 1) == U' ' ? q + 2 : q + 1;
        if (const auto second = parse_time(text, second_at))
            sink.emit(second->end, time_range_weight, sv_time_range_code, [&] {
                // The extra " }" closes the token around the first time, and the last token is
                // left open. The text therefore has to stand inside an enclosing "tokens { }", as
                // the single time does.
                return time_fields(*first) + " } tokens { name: \"till\" } tokens { " + time_fields(*second);
            });
    }
    sink.emit(first->end, sv_number_weight, sv_time_code, [&] { return time_fields(*first); });
}

} // namespace tavro::normaliser::sv
