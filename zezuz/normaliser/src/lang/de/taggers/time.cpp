/*
 * Recognises clock times that start with a digit and end in a form of "Uhr", and writes them as
 * time tokens. The tag method tries a one-digit and a two-digit hour, alone, with minutes, or with
 * minutes and seconds. Each success goes to de_emit_time, which emits it once without a zone and
 * once more for each time zone matching after it. Numbers are written without leading zeros, the
 * form de_time_number_words accepts.
 */
#include "lang/de/taggers/taggers.h"

#include "lang/common/spaces.h"
#include "lang/de/tables.h"
#include "lang/de/taggers/cardinal.h"

#include <optional>
#include <string>

namespace tavro::normaliser::de {
namespace {

constexpr std::int64_t time_weight = 1100000;

struct DeClockTime {
    unsigned hours = 0;
    bool has_minutes = false;
    unsigned minutes = 0;
    bool has_seconds = false;
    unsigned seconds = 0;
};

// " Uhr" or "uhr" at position: the end after it.
std::optional<std::size_t> de_match_uhr(Text text, std::size_t position)
{
    if (de_text_has(text, position, U" Uhr"))
        return position + 4;
    if (de_text_has(text, position, U"uhr"))
        return position + 3;
    return std::nullopt;
}

std::optional<unsigned> two_digits(Text text, std::size_t at)
{
    if (at + 1 >= text.size() || !is_ascii_digit(text[at]) || !is_ascii_digit(text[at + 1]))
        return std::nullopt;
    return static_cast<unsigned>((text[at] - '0') * 10 + (text[at + 1] - '0'));
}

// "00" or 01-59.
std::optional<unsigned> sixty(Text text, std::size_t at)
{
    const auto value = two_digits(text, at);
    if (!value || *value > 59)
        return std::nullopt;
    return value;
}

// A null zone leaves that field out. The fields are written in the order de_verbalize_time reads
// them: hours, minutes, seconds, zone.
std::string time_token(const DeClockTime& clock, const std::string* zone)
{
    std::string out = "time { hours: \"" + std::to_string(clock.hours) + '"';
    if (clock.has_minutes)
        out += " minutes: \"" + std::to_string(clock.minutes) + '"';
    if (clock.has_seconds)
        out += " seconds: \"" + std::to_string(clock.seconds) + '"';
    if (zone != nullptr)
        out += " zone: \"" + *zone + '"';
    if (clock.has_seconds)
        out += " preserve_order: true";
    out += " }";
    return out;
}

void de_emit_time(Text text, std::size_t end, const DeClockTime& clock, ReadingSink& sink)
{
    sink.emit(end, time_weight, [&] { return time_token(clock, nullptr); });
    if (end >= text.size() || text[end] != ' ')
        return;
    PrefixWalk walk = word_table_prefix_walk(de_time_zone_table(), text, end + 1);
    while (const auto match = word_table_prefix_next(walk)) {
        const WordTableEntry* entry = match->entry;
        sink.emit(end + 1 + match->consumed, time_weight, [&] {
            // de_zone_forms applies the same no-break spacing to the table, and the verbalizer
            // compares against that list, so both sides must change together or zones of several
            // words are rejected.
            const std::string zone = no_break_spaces(entry->spoken);
            return time_token(clock, &zone);
        });
    }
}

} // namespace

bool DeTimeTagger::can_start(char32_t c) const
{
    return is_ascii_digit(c);
}

void DeTimeTagger::tag(Text text, std::size_t pos, ReadingSink& sink) const
{
    if (!is_ascii_digit(text[pos]))
        return;
    const unsigned d0 = text[pos] - '0';
    const bool d1_digit = pos + 1 < text.size() && is_ascii_digit(text[pos + 1]);
    // Zero also stands for a missing second digit, so the tests on this value check d1_digit as
    // well.
    const unsigned two = d1_digit ? d0 * 10 + (text[pos + 1] - '0') : 0;

    if (const auto end = de_match_uhr(text, pos + 1))
        de_emit_time(text, *end, DeClockTime{d0}, sink);
    // An hour without minutes may not have a leading zero: "08 Uhr" gives no reading from its
    // zero, while "08:30 Uhr" does, through the list of hours below.
    if (d0 != 0 && d1_digit && two <= 24)
        if (const auto end = de_match_uhr(text, pos + 2))
            de_emit_time(text, *end, DeClockTime{two}, sink);

    struct Hour {
        unsigned value;
        std::size_t end;
    };
    std::vector<Hour> hours{{d0, pos + 1}};
    if (d1_digit && two < 25)
        hours.push_back({two, pos + 2});
    for (const Hour& hour : hours) {
        const std::size_t e = hour.end;
        if (e >= text.size() || (text[e] != ':' && text[e] != '.'))
            continue;
        if (const auto minutes = sixty(text, e + 1)) {
            // In "14:30 Uhr" e is 2, the minutes are at 3 and "Uhr" is looked for from 5.
            if (const auto end = de_match_uhr(text, e + 3)) {
                // Zero minutes are left out, so "14:00 Uhr" gives the same token as "14 Uhr".
                DeClockTime clock{hour.value, *minutes != 0, *minutes};
                de_emit_time(text, *end, clock, sink);
            }
        }
        // Seconds are read only with colons, not full stops. Here zero minutes stay in the token,
        // because de_verbalize_time looks for seconds only after it has found minutes.
        if (text[e] == ':' && e + 3 < text.size() && text[e + 3] == ':') {
            const auto minutes = sixty(text, e + 1);
            const auto seconds = sixty(text, e + 4);
            if (minutes && seconds)
                if (const auto end = de_match_uhr(text, e + 6))
                    de_emit_time(text, *end, DeClockTime{hour.value, true, *minutes, true, *seconds}, sink);
        }
    }
}

} // namespace tavro::normaliser::de
