/*
 * Reads a clock time written in digits, such as "14:30", "14h30" or "10:00:05", with an optional
 * "da" and day period behind it, and proposes a "time { ... }" token. propose finds the possible
 * ends, read_time accepts or rejects one span as a whole, and write_time_field adds minutes and
 * seconds. The number words and day periods come from tables built once and shared by all calls.
 * Fields are written as hours, minutes, seconds, suffix, the order in which pt_verbalize_time
 * consumes them.
 */
#include "built_once.h"
#include "lang/pt/tables.h"
#include "lang/pt/taggers/cardinal.h"
#include "lang/pt/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "text/whitespace.h"

#include <array>
#include <charconv>

namespace tavro::normaliser::pt {
namespace {

// The time itself, "da" and the name of the period.
constexpr std::size_t most_period_words = 3;

struct PtDayPeriod {
    CodePoints written;
    std::string suffix;
    // Both bounds are inclusive, and a range cannot run past midnight, because the test is
    // first_hour <= hour && hour <= last_hour.
    unsigned first_hour = 0;
    unsigned last_hour = 0;
};

struct PtTimeTables {
    std::array<std::string, 60> minute_words; // the cardinal words of 0 to 59
    std::vector<PtDayPeriod> periods;
};

unsigned parse_hour(std::string_view text)
{
    unsigned value = 0;
    // On empty or non-numeric text from_chars leaves value untouched, so the result is 0. Trailing
    // text is ignored: "18h" gives 18.
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

PtTimeTables build_time_tables()
{
    PtTimeTables t;
    for (int m = 0; m < 60; ++m)
        t.minute_words[m] = pt_spell_plain_digits(to_code_points(std::to_string(m))).value_or(PtReading{}).words;
    for (const TsvRow& row : pt_day_period_rows()) {
        if (row.size() < 4 || trim_whitespace(row[0]).empty())
            continue;
        t.periods.push_back({to_code_points(trim_whitespace(row[0])), std::string(trim_whitespace(row[1])),
                             parse_hour(trim_whitespace(row[2])), parse_hour(trim_whitespace(row[3]))});
    }
    return t;
}

const PtTimeTables& time_tables()
{
    return built_once<PtTimeTables, build_time_tables>();
}

std::optional<int> two_digits(Chars s, std::size_t at)
{
    // The length test has to come first, as it guards both reads. The result may be 0 to 99, so
    // callers check for values above 59 themselves.
    if (at + 2 > s.size() || !is_ascii_digit(s[at]) || !is_ascii_digit(s[at + 1]))
        return std::nullopt;
    return static_cast<int>((s[at] - '0') * 10 + (s[at + 1] - '0'));
}

// A minutes or seconds field: none, the zero word, or the words of 1 to 59.
struct TimeField {
    enum class Kind { absent, zero, word } kind = Kind::absent;
    std::string word;
};

// "00" is the zero value, 1 to 59 their words, anything else no reading.
std::optional<TimeField> clock_field(int value)
{
    if (value == 0)
        return TimeField{TimeField::Kind::zero, {}};
    if (value > 59)
        return std::nullopt;
    return TimeField{TimeField::Kind::word, time_tables().minute_words[value]};
}

// The zero value follows the previous closing quote directly, which the
// token verbaliser splits again.
void write_time_field(std::string& text, std::string_view key, const TimeField& field)
{
    if (field.kind == TimeField::Kind::absent)
        return;
    const std::string& value = field.kind == TimeField::Kind::zero ? time_tables().minute_words[0] : field.word;
    // A word field is set off by a space, a zero field is not: 10:00:05 gives hours: "dez"minutes:
    // "zero" seconds: "cinco".
    if (field.kind == TimeField::Kind::word)
        text += ' ';
    text += std::string(key) + ": \"" + value + "\"";
}

std::optional<std::string> read_time(Chars s)
{
    std::size_t hour_digits = 0;
    // Counting stops at three digits, which is enough to reject "123:00" without walking a long
    // number.
    while (hour_digits < s.size() && hour_digits < 3 && is_ascii_digit(s[hour_digits]))
        ++hour_digits;
    if (hour_digits == 0 || hour_digits > 2)
        return std::nullopt;
    unsigned hour = 0;
    for (std::size_t i = 0; i < hour_digits; ++i)
        hour = hour * 10 + static_cast<unsigned>(s[i] - '0');
    if (hour > 23)
        return std::nullopt;
    // Counts the characters from the separator on, itself included: ":30" is 3 and ":30:15" is 6.
    const std::size_t r = s.size() - hour_digits;
    if (r == 0)
        return std::nullopt;
    const std::size_t c_at = hour_digits;
    const char32_t c = s[c_at];
    TimeField minutes, seconds;
    std::size_t used = 0;
    if (c == ':' || c == '.') {
        if (r < 3)
            return std::nullopt;
        const auto m = two_digits(s, c_at + 1);
        const auto sec = two_digits(s, c_at + 4);
        // If the seconds shape does not fit, the text is read as minutes alone, and what follows
        // them must then be a day period.
        if (r >= 6 && m && sec && (s[c_at + 3] == ':' || s[c_at + 3] == '.')) {
            auto mf = clock_field(*m), sf = clock_field(*sec);
            if (!mf || !sf)
                return std::nullopt;
            minutes = *mf;
            seconds = *sf;
            used = 6;
        } else {
            if (!m || *m > 59)
                return std::nullopt;
            // "14:00" leaves the minutes absent, so they are not spoken. With seconds present they
            // are kept as zero instead, because pt_verbalize_time accepts seconds only after
            // minutes.
            if (*m != 0)
                minutes = {TimeField::Kind::word, time_tables().minute_words[*m]};
            used = 3;
        }
    } else if (c == 'h' || c == 'H') {
        used = 1;
        // Minutes are optional after "h": "14h" uses one character and "14h30" three.
        if (const auto m = r >= 3 ? two_digits(s, c_at + 1) : std::nullopt) {
            if (*m > 59)
                return std::nullopt;
            if (*m != 0)
                minutes = {TimeField::Kind::word, time_tables().minute_words[*m]};
            used = 3;
        }
    } else {
        return std::nullopt;
    }
    std::string suffix;
    std::size_t i = c_at + used;
    if (i < s.size()) {
        i = pt_skip_space(s, i);
        if (i == s.size() || !pt_starts_with(s, i, U"da"))
            return std::nullopt;
        i = pt_skip_space(s, i + 2);
        const Chars rest = s.subspan(i);
        const PtDayPeriod* found = nullptr;
        for (const PtDayPeriod& p : time_tables().periods)
            if (pt_equals(rest, p.written)) {
                found = &p;
                break;
            }
        // An unknown period rejects this span entirely; the bare time can still be offered through
        // a shorter end in propose.
        if (found == nullptr)
            return std::nullopt;
        suffix = found->suffix;
        const bool in_period = found->first_hour <= hour && hour <= found->last_hour;
        // An hour on the 24-hour clock drops to its 12-hour form when the row's range covers it:
        // 15 with "tarde" is said as 3, while 12 stays 12. An hour outside the range is kept as
        // written.
        if (in_period && pt_equals(found->written, U"tarde") && hour != 12)
            hour -= 12;
        else if (in_period && pt_equals(found->written, U"noite"))
            hour -= 12;
    }
    std::string text = "time { hours: \"" + time_tables().minute_words[hour] + "\"";
    write_time_field(text, "minutes", minutes);
    write_time_field(text, "seconds", seconds);
    if (!suffix.empty())
        text += " suffix: \"" + suffix + "\"";
    return text + " preserve_order: true }";
}

} // namespace

void PtTimeTagger::propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    if (!is_ascii_digit(chars[pos]))
        return;
    const std::size_t after = pt_skip_space(chars, pt_word_end(chars, pos));
    // Longer spans are tried only when "da" follows the first word, so other times cost a single
    // read.
    const std::size_t limit = pt_starts_with(chars, after, U"da") ? most_period_words : 1;
    for (std::size_t end : pt_word_ends(chars, pos, limit))
        if (auto text = read_time(chars.subspan(pos, end - pos)))
            out.push_back({std::move(*text), static_cast<std::uint32_t>(end), weight_, 0});
}

} // namespace tavro::normaliser::pt
