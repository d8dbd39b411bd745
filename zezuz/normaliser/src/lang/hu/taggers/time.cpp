// Clock times that begin with an hour: "9 óra", "14:30", "09.30",
// "14:30:15", "8:30 pm", "10:30-kor", "9:30 cst", "9 óra 30 perc".

#include "lang/common/span_white.h"
#include "lang/hu/taggers/time.h"

#include "built_once.h"
#include "lang/hu/graph_utils.h"
#include "lang/hu/numbers.h"
#include "lang/hu/tables.h"
#include "lang/hu/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"
#include "per_thread.h"
#include "text_scratch.h"
#include "lang/common/spaces.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::hu {
namespace {

enum UnitKind : unsigned { hour_unit = 1, minute_unit = 2, second_unit = 4 };

struct Form {
    std::u32string written;
    std::string spoken;
    unsigned kind = 0;
};

struct TimeTables {
    std::vector<Form> units;      // abbreviations, words and their case forms
    std::vector<Form> zones;      // spoken with no-break spaces
    std::vector<Form> unit_pairs; // "ó" and "p" and their case forms, which may follow "10:30" directly
};

TimeTables build_time_tables()
{
    TimeTables t;
    const std::array<std::tuple<std::string, std::string, unsigned>, 3> seeds = {
        std::tuple{"ó", "óra", hour_unit}, {"p", "perc", minute_unit}, {"mp", "másodperc", second_unit}};
    for (const auto& [abbreviation, word, kind] : seeds) {
        t.units.push_back({code_point_string(abbreviation), word, kind});
        t.units.push_back({code_point_string(word), word, kind});
        for (const auto& [w, s] : inflect(abbreviation, word, true)) {
            t.units.push_back({code_point_string(w), s, kind});
            t.units.push_back({code_point_string(s), s, kind});
        }
    }
    for (const auto& [abbreviation, word] : {std::pair{"ó", "óra"}, {"p", "perc"}}) {
        t.unit_pairs.push_back({code_point_string(abbreviation), word, 0});
        for (const auto& [w, s] : inflect(abbreviation, word, true))
            t.unit_pairs.push_back({code_point_string(w), s, 0});
    }
    for (const TsvRow& row : time_zone_rows()) {
        t.zones.push_back({code_point_string(row.at(0)), no_break_spaces(row.at(1)), 0});
        for (const auto& [w, s] : inflect(row[0], row[1], false))
            t.zones.push_back({code_point_string(w), no_break_spaces(s), 0});
    }
    return t;
}

const TimeTables& time_tables()
{
    return built_once<TimeTables, build_time_tables>();
}

struct AmPm {
    std::u32string_view written;
    std::string_view spoken;
};
constexpr std::array<AmPm, 6> am_pm = {{
    {U"am", "délelőtt"}, {U"a.m.", "délelőtt"}, {U"AM", "délelőtt"},
    {U"pm", "délután"}, {U"p.m.", "délután"}, {U"PM", "délután"},
}};

struct CaseSuffix {
    std::u32string_view written;
    std::string_view after_minutes, after_hour;
};
constexpr std::array<CaseSuffix, 8> case_suffixes = {{
    {U"-kor", "perckor", "órakor"}, {U"-ig", "percig", "óráig"},   {U"-tól", "perctől", "órától"},
    {U"-től", "perctől", "órától"}, {U"-ra", "percre", "órára"},   {U"-re", "percre", "órára"},
    {U"-ról", "percről", "óráról"}, {U"-ről", "percről", "óráról"},
}};

struct TimeReading {
    unsigned hours = 0;
    std::optional<unsigned> minutes; // none: no minutes field
    std::optional<unsigned> seconds;
    std::string suffix; // unit words, am/pm or a case form; a chain of unit words is joined
    std::string_view zone;
};

struct MemoEntry {
    std::size_t start, end;
    TimeReading reading;
};

struct TimeMemo {
    std::vector<MemoEntry> entries;
    void clear() { entries.clear(); }
};

std::string time_token(const TimeReading& r)
{
    std::string out = "time { hours: \"" + number_words(r.hours) + "\"";
    if (r.minutes)
        out += " minutes: \"" + number_words(*r.minutes) + "\"";
    if (r.seconds)
        out += " seconds: \"" + number_words(*r.seconds) + "\"";
    if (!r.suffix.empty())
        out += " suffix: \"" + std::string(r.suffix) + "\"";
    if (!r.zone.empty())
        out += " zone: \"" + std::string(r.zone) + "\"";
    return out + " preserve_order: true }";
}

// The thread's memo as it stands (text_scratch empties it at a new text).
Exclusive<TimeMemo>::Lease memo() { return PerThreadSlot<Exclusive<TimeMemo>>::get().borrow(); }

// Reports one reading: remembered while proposing, written when asked for.
struct Reporter {
    std::span<const char32_t> chars;
    std::size_t start;
    ReadingSink& sink;

    void operator()(std::size_t end, const TimeReading& r) const
    {
        if (!sink.wants_text() && !sink.done())
            memo()->entries.push_back({start, end, r});
        sink.emit(end, time_weight, 0, [&] { return time_token(r); });
    }
};

// Exactly two digits below limit at pos.
std::optional<unsigned> two_digits(std::span<const char32_t> chars, std::size_t pos, unsigned limit)
{
    if (pos + 1 >= chars.size() || !is_ascii_digit(chars[pos]) || !is_ascii_digit(chars[pos + 1]) ||
        (pos + 2 < chars.size() && is_ascii_digit(chars[pos + 2])))
        return std::nullopt;
    const unsigned v = (chars[pos] - '0') * 10 + (chars[pos + 1] - '0');
    return v < limit ? std::optional<unsigned>(v) : std::nullopt;
}

// Every unit form of the given kinds written at pos: its end and spoken form.
template <class Visit>
void units_at(std::span<const char32_t> chars, std::size_t pos, unsigned kinds, Visit&& visit)
{
    if (pos >= chars.size())
        return;
    for (const Form& f : time_tables().units)
        if ((f.kind & kinds) != 0 && f.written.front() == chars[pos] && holds_at(chars, pos, f.written))
            visit(pos + f.written.size(), f);
}

// The unit word the time verbaliser speaks where a reading has no suffix.
std::string_view unit_word_in_place(const TimeReading& r)
{
    return r.seconds ? "másodperc" : r.minutes ? "perc" : "óra";
}

void zones_after(std::span<const char32_t> chars, std::size_t q, TimeReading r, const Reporter& report)
{
    if (q >= chars.size() || chars[q] != ' ')
        return;
    // A time token speaks a suffix or a zone, never both: a unit word the
    // verbaliser speaks anyway is left out, any other suffix gives no zone
    // reading.
    if (!r.suffix.empty()) {
        if (r.suffix != unit_word_in_place(r))
            return;
        r.suffix.clear();
    }
    for (const Form& zone : time_tables().zones)
        if (holds_at(chars, q + 1, zone.written)) {
            r.zone = zone.spoken;
            report(q + 1 + zone.written.size(), r);
        }
}

// Seconds and their word after the minute word ending at after.
void seconds_after(std::span<const char32_t> chars, std::size_t after, const TimeReading& r, const Reporter& report)
{
    std::size_t s = after < chars.size() && is_span_white(chars[after]) ? after + 1 : after;
    const std::size_t first = s;
    unsigned seconds = 0;
    while (s < chars.size() && s < first + 2 && is_ascii_digit(chars[s]))
        seconds = seconds * 10 + (chars[s++] - '0');
    if (s == first || seconds == 0 || seconds > 59 || (s < chars.size() && is_ascii_digit(chars[s])))
        return;
    for (std::size_t u = s; u <= s + 1 && u < chars.size(); ++u) {
        if (u == s + 1 && !is_span_white(chars[s]))
            break;
        units_at(chars, u, second_unit, [&](std::size_t end, const Form& second_word) {
            TimeReading with = r;
            with.seconds = seconds;
            with.suffix = second_word.spoken;
            report(end, with);
            zones_after(chars, end, with, report);
        });
    }
}

// "9 óra 30 perc" and "9 óra 30 perc 15 másodperc": hours, the hour word,
// minutes with or without their word, seconds and their word; the last
// unit word is spoken as the suffix.
void unit_word_times(std::span<const char32_t> chars, std::size_t e, unsigned hours, const Reporter& report)
{
    for (std::size_t at = e; at <= e + 1 && at < chars.size(); ++at) {
        if (at == e + 1 && !is_span_white(chars[e]))
            break;
        for (std::u32string_view hour_word : {std::u32string_view(U"ó"), std::u32string_view(U"óra")}) {
            const std::size_t w = at + hour_word.size();
            if (!holds_at(chars, at, hour_word) || w + 1 >= chars.size() || !is_span_white(chars[w]))
                continue;
            const std::size_t m = w + 1;
            std::size_t m_end = m;
            unsigned minutes = 0;
            while (m_end < chars.size() && m_end < m + 2 && is_ascii_digit(chars[m_end]))
                minutes = minutes * 10 + (chars[m_end++] - '0');
            if (m_end == m || minutes == 0 || minutes > 59 || (m_end < chars.size() && is_ascii_digit(chars[m_end])))
                continue;
            TimeReading r{hours, minutes, std::nullopt, {}, {}};
            report(m_end, r);
            zones_after(chars, m_end, r, report);
            for (std::size_t u = m_end; u <= m_end + 1 && u < chars.size(); ++u) {
                if (u == m_end + 1 && !is_span_white(chars[m_end]))
                    break;
                units_at(chars, u, minute_unit, [&](std::size_t after, const Form& minute_word) {
                    TimeReading with_word = r;
                    with_word.suffix = minute_word.spoken;
                    report(after, with_word);
                    zones_after(chars, after, with_word, report);
                    seconds_after(chars, after, with_word, report);
                });
            }
        }
    }
}

// "10:30p", "10:30ó-kor": unit words written right after the minutes, one
// after another; each place the words reach ends a reading, which speaks
// the words it went through joined.
void unit_chains_after(std::span<const char32_t> chars, std::size_t p, const TimeReading& r, const Reporter& report)
{
    const auto& pairs = time_tables().unit_pairs;
    if (p >= chars.size() ||
        std::none_of(pairs.begin(), pairs.end(), [&](const Form& pair) { return pair.written.front() == chars[p]; }))
        return;
    struct Step {
        bool reached = false;
        std::size_t from = 0;
        const Form* pair = nullptr;
    };
    std::vector<Step> steps(1); // by position after p
    steps[0].reached = true;
    for (std::size_t x = p; x - p < steps.size() && x < chars.size(); ++x) {
        if (!steps[x - p].reached)
            continue;
        for (const Form& pair : pairs) {
            if (pair.written.front() != chars[x] || !holds_at(chars, x, pair.written))
                continue;
            const std::size_t to = x + pair.written.size() - p;
            if (steps.size() <= to)
                steps.resize(to + 1);
            if (!steps[to].reached)
                steps[to] = {true, x, &pair};
        }
    }
    for (std::size_t to = 1; to < steps.size(); ++to) {
        // A reading that ends before a letter or digit ends inside a word,
        // where the tagger keeps none.
        const std::size_t end = p + to;
        if (!steps[to].reached || (end < chars.size() && (is_hu_letter(chars[end]) || is_ascii_digit(chars[end]))))
            continue;
        std::vector<const Form*> chain;
        for (std::size_t at = to; at != 0; at = steps[at].from - p)
            chain.push_back(steps[at].pair);
        TimeReading with = r;
        for (auto pair = chain.rbegin(); pair != chain.rend(); ++pair)
            with.suffix += (*pair)->spoken;
        report(end, with);
        zones_after(chars, end, with, report);
    }
}

// Whether the hour at pos ends a range from a number right before its dash
// ("3-4 óráig", "9-17 óráig"): the range reads the two numbers, and the
// hour word after them stays a word.
bool range_end(std::span<const char32_t> chars, std::size_t pos)
{
    return pos >= 2 && chars[pos - 1] == '-' && is_ascii_digit(chars[pos - 2]);
}

} // namespace

void start_time_memo() { text_scratch<TimeMemo>(0); }

std::optional<std::string> time_memo_text(std::size_t start, std::size_t end)
{
    const auto lease = memo();
    for (const MemoEntry& entry : lease->entries)
        if (entry.start == start && entry.end == end)
            return time_token(entry.reading);
    return std::nullopt;
}

void time_tag(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink)
{
    if (pos >= chars.size() || !is_ascii_digit(chars[pos]))
        return;
    const Reporter report{chars, pos, sink};
    unsigned hours = chars[pos] - '0';
    for (std::size_t e = pos + 1; e <= pos + 2 && e <= chars.size(); ++e) {
        if (e == pos + 2) {
            if (e > chars.size() || !is_ascii_digit(chars[pos + 1]))
                break;
            hours = hours * 10 + (chars[pos + 1] - '0');
            if (hours > 24)
                break;
        }
        const bool two_digit_hour = e == pos + 2;
        if (e < chars.size() && is_span_white(chars[e]) && !range_end(chars, pos))
            units_at(chars, e + 1, hour_unit, [&](std::size_t after, const Form& f) {
                report(after, TimeReading{hours, std::nullopt, std::nullopt, f.spoken, {}});
            });
        // "9 óra cst": the hour word and a zone after single spaces.
        if (e < chars.size() && is_span_white(chars[e]))
            for (std::u32string_view hour_word : {std::u32string_view(U"ó"), std::u32string_view(U"óra")})
                if (holds_at(chars, e + 1, hour_word))
                    zones_after(chars, e + 1 + hour_word.size(), TimeReading{hours, {}, {}, {}, {}}, report);
        if (e < chars.size() && (chars[e] == ':' || chars[e] == '.')) {
            const bool colon = chars[e] == ':';
            const auto minutes = two_digits(chars, e + 1, 60);
            if (minutes && (colon || two_digit_hour)) {
                const std::size_t p = e + 3;
                const TimeReading r{hours, *minutes != 0 ? minutes : std::nullopt, std::nullopt, {}, {}};
                report(p, r);
                if (colon) {
                    zones_after(chars, p, r, report);
                    unit_chains_after(chars, p, r, report);
                    if (p < chars.size() && chars[p] == ':')
                        if (const auto seconds = two_digits(chars, p + 1, 60)) {
                            TimeReading s = r;
                            if (*seconds != 0)
                                s.seconds = seconds;
                            report(p + 3, s);
                            zones_after(chars, p + 3, s, report);
                            units_at(chars, p + 3, hour_unit | minute_unit | second_unit,
                                     [&](std::size_t after, const Form& f) {
                                         TimeReading with = s;
                                         with.suffix = f.spoken;
                                         report(after, with);
                                     });
                        }
                }
                if (p < chars.size() && is_span_white(chars[p]))
                    for (const AmPm& word : am_pm)
                        if (holds_at(chars, p + 1, word.written)) {
                            TimeReading with = r;
                            with.suffix = std::string(word.spoken);
                            report(p + 1 + word.written.size(), with);
                        }
                for (const CaseSuffix& suffix : case_suffixes)
                    if (holds_at(chars, p, suffix.written)) {
                        TimeReading with = r;
                        with.suffix = std::string(*minutes != 0 ? suffix.after_minutes : suffix.after_hour);
                        report(p + suffix.written.size(), with);
                    }
            }
        }
        unit_word_times(chars, e, hours, report);
    }
}

} // namespace tavro::normaliser::hu
