// Clock times, with a zone or day part after them, after "saat", and
// ranges of clock times.

#include "lang/tr/classes.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"

#include <array>

namespace tavro::normaliser::tr {
namespace {

// All three are spoken "saat". None begins with another, so at most one matches a text.
constexpr std::array<std::string_view, 3> prefixes{"saat ", "Saat ", "kl. "};
// Accepts 0 to 23, so "24" is no hour. Zero is accepted just in the two spellings that hour_words
// knows.
bool is_hour(std::string_view text)
{
    if (text == "0" || text == "00")
        return true;
    const auto value = small_number(text, 2);
    return value && *value >= 1 && *value <= 23;
}

// Needs exactly two characters and a value below 60: "9:5" is no clock time. Seconds are checked
// by the same rule.
bool is_minute(std::string_view text)
{
    const auto value = small_number(text, 2);
    return text.size() == 2 && value && *value < 60;
}

// The text must have passed is_hour, because the optional is dereferenced unchecked. Reading by
// value drops a leading zero, so "09" is "dokuz", while "00" keeps both zeros.
std::string hour_words(std::string_view text)
{
    if (text == "0")
        return "sıfır";
    if (text == "00")
        return "sıfır sıfır";
    return tr_cardinal_words_of(*small_number(text, 2));
}

// Unlike an hour, a leading zero is spoken: "05" is "sıfır beş" and "30" is "otuz". The text must
// not be empty.
std::string minute_words(std::string_view text)
{
    return text[0] == '0' ? *tr_spell_digits(text) : *tr_cardinal_words(text);
}

bool is_clock_time(std::string_view text)
{
    const std::size_t first = text.find(':');
    if (first == std::string_view::npos || !is_hour(text.substr(0, first)))
        return false;
    const std::string_view rest = text.substr(first + 1);
    const std::size_t second = rest.find(':');
    if (second == std::string_view::npos)
        return is_minute(rest);
    return is_minute(rest.substr(0, second)) && is_minute(rest.substr(second + 1));
}

// Expects a text that is_clock_time accepted. Full hours leave out the minutes, so "14:00" is "on
// dört", but with seconds present all parts are said: "14:00:00" is "on dört sıfır sıfır sıfır
// sıfır".
std::string clock_time_words(std::string_view text)
{
    const std::size_t first = text.find(':');
    const std::string_view hour = text.substr(0, first), rest = text.substr(first + 1);
    const std::size_t second = rest.find(':');
    if (second != std::string_view::npos)
        return hour_words(hour) + " " + minute_words(rest.substr(0, second)) + " " + minute_words(rest.substr(second + 1));
    if (rest == "00")
        return hour_words(hour);
    return hour_words(hour) + " " + minute_words(rest);
}

// A clock time, a space and a zone: "{clock} {zone}".
void zone_readings(std::string_view text, std::string_view lead, Readings& out)
{
    for (const WordRow& zone : tr_time_zone_rows()) {
        // Leaves room for the space and at least one character of clock time in front of the zone.
        // The space is then required, so that a zone is not found at the end of a longer word.
        if (text.size() <= zone.written.size() + 1 || !text.ends_with(zone.written))
            continue;
        const std::string_view before = text.substr(0, text.size() - zone.written.size());
        if (!before.ends_with(" "))
            continue;
        const std::string_view clock = before.substr(0, before.size() - 1);
        if (is_clock_time(clock))
            out.add([&] { return std::string(lead) + clock_time_words(clock) + " " + zone.spoken; });
    }
}

} // namespace

void tr_time_readings(std::string_view text, Readings& out)
{
    if (is_clock_time(text))
        out.add([&] { return clock_time_words(text); });
    zone_readings(text, "", out);
    for (const std::string_view prefix : prefixes) {
        if (!text.starts_with(prefix))
            continue;
        const std::string_view rest = text.substr(prefix.size());
        // A bare hour counts as a time only after a prefix: "saat 14" is read here, "14" alone is
        // not. The two checks exclude each other, since a clock time needs a colon.
        if (is_hour(rest))
            out.add([&] { return "saat " + hour_words(rest); });
        if (is_clock_time(rest))
            out.add([&] { return "saat " + clock_time_words(rest); });
        zone_readings(rest, "saat ", out);
    }
    // "14:30'da": the case suffix on the last number spoken.
    std::size_t mark = text.find('\'');
    // The typographic apostrophe is tried only when there is no straight one. It is three bytes
    // long in UTF-8, but mark is the offset of its first byte, so the later substr keeps it whole
    // in front of the suffix.
    if (mark == std::string_view::npos)
        mark = text.find("\u2019");
    // With no colon, find returns npos, the largest value, and the test fails. Past this point
    // clock is sure to hold a colon.
    if (mark != std::string_view::npos && text.find(':') < mark) {
        const std::string_view clock = text.substr(0, mark);
        const std::size_t colon = clock.find(':');
        // Times with seconds get no suffix reading: a second colon before the mark rules them out.
        if (is_clock_time(clock) && clock.find(':', colon + 1) == std::string_view::npos) {
            const std::string_view hour = clock.substr(0, colon);
            const std::string_view minutes = clock.substr(colon + 1);
            const bool whole_hour = minutes == "00";
            // The suffix joins the last number said: the hour without its
            // leading zero ("09:00'da" is "dokuzda"), or the last digit of
            // minutes said digit by digit ("9:05'te" is "dokuz sıfır beşte").
            std::string said_before = whole_hour ? std::string() : hour_words(hour) + " ";
            std::string_view last = whole_hour ? hour : minutes;
            if (last.size() == 2 && last[0] == '0') {
                if (!whole_hour)
                    said_before += "sıfır ";
                last = last.substr(1);
            }
            // The cardinal reader knows the suffix forms and may offer several, so they are
            // gathered apart and each gets the earlier words in front. For "14:30'da" it is given
            // "30'da", and said_before is "on dört ".
            Readings suffixed = out.part();
            tr_cardinal_readings(std::string(last) + std::string(text.substr(mark)), suffixed);
            out.each(suffixed, [&](const std::string& words) { return said_before + words; });
        }
    }
    // Both sides must be complete clock times. "14:00-16:30" is "on dört ila on altı otuz", while
    // "14-16:30" is not read here.
    for_each_dash(text, [&](std::string_view left, std::string_view right) {
        if (is_clock_time(left) && is_clock_time(right))
            out.add([&] { return clock_time_words(left) + " ila " + clock_time_words(right); });
    });
}

} // namespace tavro::normaliser::tr
