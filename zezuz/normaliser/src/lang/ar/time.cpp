/*
 * Turns clock times written in digits into spoken Arabic in three steps. Proposing reads the clock
 * at a start and offers candidates that hold an end, a weight and a kind but no text. Rendering
 * parses the candidate's span afresh and writes a "time" token, and verbalizing joins that token's
 * fields into the phrase. The candidate's end is all that rendering learns from proposing, so a
 * written form added to one has to be added to the other. The order in which rendering writes the
 * fields must likewise match the order in which verbalizing reads them.
 */
#include "lang/ar/time.h"

#include "lang/ar/digits.h"
#include "lang/ar/tables.h"
#include "tag/fields.h"
#include "text/utf8.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::ar {
namespace {

// A reading with a written day part is 100'000 lighter than one without, whether or not a time
// zone follows.
constexpr std::int64_t time_weight = 1'100'000;
constexpr std::int64_t suffix_weight = 1'000'000;
constexpr std::int32_t plain_kind = 0;
constexpr std::int32_t suffix_kind = 1;

struct DayPart {
    std::u32string_view written;
    bool evening;
};

// In the order they are tried.
constexpr std::array<DayPart, 8> day_parts{{
    {U"ص", false},
    {U"م", true},
    {U"am", false},
    {U"AM", false},
    {U"a.m.", false},
    {U"pm", true},
    {U"PM", true},
    {U"p.m.", true},
}};
constexpr std::string_view morning = "صباحًا";
constexpr std::string_view evening = "مساءً";
constexpr std::string_view night = "ليلًا";
constexpr std::string_view quarter_past = "والربع";
constexpr std::string_view half_past = "والنصف";
constexpr std::string_view quarter_to = "إلا ربعًا";
// Indexed by the offset itself, 1 to 12; entry 0 only keeps the index aligned and is not looked
// up.
constexpr std::array<std::string_view, 13> offset_words{
    "", "واحد", "اثنين", "ثلاثة", "أربعة", "خمسة", "ستة", "سبعة", "ثمانية", "تسعة", "عشرة", "أحد عشر", "اثني عشر"};

std::optional<unsigned> clock_digit_at(std::span<const char32_t> chars, std::size_t i)
{
    if (i >= chars.size() || !reads_as_digit(chars, i))
        return std::nullopt;
    return static_cast<unsigned>(ar_digit_char(chars, i) - U'0');
}

// Exactly two digits are needed, so "5:3" gives no minutes. The bounds check in clock_digit_at
// covers i + 1 at the end of the text.
std::optional<unsigned> two_digits_at(std::span<const char32_t> chars, std::size_t i)
{
    const auto tens = clock_digit_at(chars, i);
    const auto units = clock_digit_at(chars, i + 1);
    if (!tens || !units)
        return std::nullopt;
    return *tens * 10 + *units;
}

// Compares one byte with one code point, which is right only while text is ASCII.
bool ascii_written_at(std::span<const char32_t> chars, std::size_t pos, std::string_view text)
{
    if (pos + text.size() > chars.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (chars[pos + i] != static_cast<unsigned char>(text[i]))
            return false;
    return true;
}

// Hours, minutes and, where written, seconds; ends after the last digits.
struct Clock {
    // Always 0 to 23 once read_clock returns a value; minutes and seconds are 0 to 59. The table
    // lookups in ar_time_render rely on these ranges.
    unsigned hours = 0;
    unsigned minutes = 0;
    std::optional<unsigned> seconds;
    // Kept apart from end because a reading may stop before the seconds, and because a day part is
    // looked for only here.
    std::size_t minutes_end = 0;
    std::size_t end = 0;
};

std::optional<Clock> read_clock(std::span<const char32_t> chars, std::size_t start)
{
    const auto first = clock_digit_at(chars, start);
    if (!first)
        return std::nullopt;
    Clock clock;
    std::size_t p = start + 1;
    clock.hours = *first;
    if (const auto second = clock_digit_at(chars, p)) {
        clock.hours = clock.hours * 10 + *second;
        ++p;
    }
    // A third digit fails here too: "123:45" takes 12 as the hours and then finds "3" where the
    // colon must be.
    if (clock.hours >= 24 || p >= chars.size() || chars[p] != U':')
        return std::nullopt;
    const auto minutes = two_digits_at(chars, p + 1);
    if (!minutes || *minutes >= 60)
        return std::nullopt;
    clock.minutes = *minutes;
    // p is at the colon, so the minutes end three further on: in "17:45:10" p is 2 and minutes_end
    // is 5.
    clock.minutes_end = clock.end = p + 3;
    // Seconds that are malformed or above 59 don't reject the clock; it then ends after the
    // minutes.
    if (clock.end < chars.size() && chars[clock.end] == U':')
        if (const auto seconds = two_digits_at(chars, clock.end + 1); seconds && *seconds < 60) {
            clock.seconds = *seconds;
            clock.end += 3;
        }
    return clock;
}

struct TimeProposal {
    const CharSet& punctuation;
    std::span<const char32_t> chars;
    std::vector<SpanCandidate>& out;

    bool boundary(std::size_t p) const { return is_word_edge(punctuation, chars, p); }

    void add(std::size_t end, bool suffix)
    {
        out.push_back({std::string(), static_cast<std::uint32_t>(end), suffix ? suffix_weight : time_weight,
                       suffix ? suffix_kind : plain_kind});
    }

    // The reading ending at p and those a time zone after it extends.
    void push_reading(std::size_t p, bool suffix)
    {
        if (boundary(p))
            add(p, suffix);
        if (p >= chars.size() || chars[p] != U' ')
            return;
        for (const TsvRow& zone : ar_time_zones()) {
            if (!ascii_written_at(chars, p + 1, zone.at(0)))
                continue;
            const std::size_t q = p + 1 + zone[0].size();
            if (boundary(q))
                add(q, suffix);
            if (q + 1 >= chars.size() || (chars[q] != U'+' && chars[q] != U'-'))
                continue;
            // The offset is read in ASCII digits without a leading zero: one digit from 1 to 9
            // here, then 10 to 12 below.
            const char32_t d = chars[q + 1];
            if (d < U'1' || d > U'9')
                continue;
            if (boundary(q + 2))
                add(q + 2, suffix);
            if (d == U'1' && q + 2 < chars.size() && chars[q + 2] >= U'0' && chars[q + 2] <= U'2' && boundary(q + 3))
                add(q + 3, suffix);
        }
    }
};

const DayPart* day_part_at(std::span<const char32_t> chars, std::size_t p)
{
    for (const DayPart& part : day_parts)
        if (holds_at(chars, p, part.written))
            return &part;
    return nullptr;
}

void append_field(std::string& text, std::string_view key, std::string_view value)
{
    text.append(" ").append(key).append(": \"").append(value).append("\"");
}

} // namespace

void ar_time_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                     std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const auto clock = read_clock(chars, start);
    if (!clock)
        return;
    TimeProposal proposal{punctuation, chars, out};
    const std::size_t e = clock->minutes_end;
    proposal.push_reading(e, false);
    // Day parts go only with twelve-hour values, so "17:45 pm" is not offered with its suffix. The
    // mark may touch the minutes or follow one space.
    if (clock->hours >= 1 && clock->hours <= 12)
        for (const DayPart& part : day_parts) {
            if (holds_at(chars, e, part.written))
                proposal.push_reading(e + part.written.size(), true);
            if (e < chars.size() && chars[e] == U' ' && holds_at(chars, e + 1, part.written))
                proposal.push_reading(e + 1 + part.written.size(), true);
        }
    if (clock->seconds)
        proposal.push_reading(clock->end, false);
}

void ar_time_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    // Cutting the text at the candidate's end decides whether there are seconds: for "17:45:10" an
    // end of 5 hides them and an end of 8 shows them.
    const std::span<const char32_t> span = chars.first(candidate.end);
    const auto clock = read_clock(span, start);
    if (!clock)
        return;
    // Seconds count only where the reading runs past them.
    const bool with_seconds = clock->seconds.has_value();
    std::size_t p = with_seconds ? clock->end : clock->minutes_end;
    if (p < span.size() && span[p] == U' ')
        ++p;
    std::string_view part_of_day;
    if (const DayPart* part = day_part_at(span, p); part != nullptr && p < span.size()) {
        part_of_day = part->evening ? evening : morning;
        p += part->written.size();
        if (p < span.size() && span[p] == U' ')
            ++p;
    } else if (clock->hours >= 13) {
        // Without a written mark, 13 to 23 are evening and 0 is night, while 1 to 12 stay
        // ambiguous and get no part of the day.
        part_of_day = evening;
    } else if (clock->hours == 0) {
        part_of_day = night;
    }
    // Maps 0 and 12 to 12, and 13 to 1.
    const unsigned twelve = clock->hours % 12 == 0 ? 12 : clock->hours % 12;
    std::string_view hour = ar_hour_words()[twelve];
    std::string_view minutes;
    std::string_view seconds;
    // With seconds the minutes are counted even at 15, 30 and 45, and the hour is not moved on.
    if (with_seconds) {
        minutes = ar_minute_words()[clock->minutes];
        seconds = ar_second_words()[*clock->seconds];
    } else if (clock->minutes == 45) {
        // A quarter to names the next hour: 17:45 gives 17 % 12 + 1 = 6, and 12:45 gives 1.
        hour = ar_hour_words()[clock->hours % 12 + 1];
        minutes = quarter_to;
    } else if (clock->minutes == 15) {
        minutes = quarter_past;
    } else if (clock->minutes == 30) {
        minutes = half_past;
    } else {
        minutes = ar_minute_words()[clock->minutes];
    }
    std::string zone;
    for (const TsvRow& row : ar_time_zones()) {
        if (!ascii_written_at(span, p, row.at(0)))
            continue;
        zone = row.at(1);
        const std::size_t sign = p + row[0].size();
        if (sign < span.size() && (span[sign] == U'+' || span[sign] == U'-')) {
            unsigned offset = 0;
            std::size_t i = sign + 1;
            // Stopping once offset passes 12 keeps a long run of digits from overflowing it.
            for (; i < span.size() && span[i] >= U'0' && span[i] <= U'9' && offset <= 12; ++i)
                offset = offset * 10 + static_cast<unsigned>(span[i] - U'0');
            // The offset is spoken only if its digits reach the span's end: "GMT+3" adds the word
            // for plus and that for three.
            if (i == span.size() && offset >= 1 && offset <= 12)
                zone.append(span[sign] == U'+' ? " زائد " : " ناقص ").append(offset_words[offset]);
        }
        break;
    }
    std::string text = "time {";
    append_field(text, "hours", hour);
    // The views in this list may point into zone, which therefore has to outlive the loop. Empty
    // values write no field.
    for (const auto& [key, value] : {std::pair<std::string_view, std::string_view>{"minutes", minutes},
                                     {"seconds", seconds},
                                     {"suffix", part_of_day},
                                     {"zone", zone}})
        if (!value.empty())
            append_field(text, key, value);
    text += " preserve_order: true }";
    candidate.text = std::move(text);
}

const ArModule time_module{ar_time_propose, ar_time_render};

std::optional<std::string> ar_verbalize_time(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const auto hours = next_string_field(cursor, "hours");
    if (!hours)
        return std::nullopt;
    std::string spoken = "الساعة ";
    spoken += *hours;
    for (const std::string_view key : {"minutes", "seconds", "suffix", "zone"}) {
        const OptionalFieldValue field = next_optional_string_field(cursor, key);
        // A malformed field refuses the whole token, whereas an absent one just adds no words.
        if (field.outcome == OptionalField::error)
            return std::nullopt;
        if (field.outcome == OptionalField::present)
            spoken.append(" ").append(field.value);
    }
    while (skip_preserve_order(cursor)) {
    }
    // A field left over, whether unknown, repeated or out of order, means the token is not a time
    // this can speak.
    if (cursor.index != fields.size())
        return std::nullopt;
    return spoken;
}

} // namespace tavro::normaliser::ar
