#include "lang/id/calendar.h"

#include "lang/id/number.h"
#include "lang/id/tables.h"
#include "lang/id/text_parts.h"
#include "lang/common/spaces.h"
#include "text/split.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::normaliser::id {
namespace {

constexpr double calendar_cost = 1.09;

struct ClockPoint {
    std::uint64_t hour = 0;
    std::optional<std::uint64_t> minutes;
};

struct ClockTime {
    enum class Kind { hour, detailed, span } kind = Kind::hour;
    ClockPoint from;
    std::optional<std::uint64_t> seconds;
    ClockPoint to;
    std::string_view prefix; // kept as written ("jam"); empty: none
    std::string_view zone;   // spoken; empty: none
};

struct TimePrefix {
    std::string_view written;
    std::string_view kept;
};
constexpr std::array<TimePrefix, 6> time_prefixes{
    {{"pukul ", ""}, {"Pukul ", ""}, {"pkl. ", ""}, {"pkl ", ""}, {"jam ", "jam"}, {"Jam ", "Jam"}}};

// "0", or digits without a leading zero after one leading zero is dropped.
std::optional<std::uint64_t> small_value(std::string_view text)
{
    if (text.size() > 1 && text.front() == '0')
        text.remove_prefix(1);
    return id_plain_number(text);
}

std::optional<std::uint64_t> clock_hour(std::string_view text)
{
    if (text.empty() || text.size() > 3)
        return std::nullopt;
    const auto hour = small_value(text);
    if (!hour || *hour > 24)
        return std::nullopt;
    return hour;
}

// Exactly two digits: "00" is none, 01 to 59 a value; anything else fails.
std::optional<std::optional<std::uint64_t>> two_digit_minutes(std::string_view text)
{
    if (text.size() != 2 || !is_ascii_digits(text))
        return std::nullopt;
    if (text == "00")
        return std::optional<std::uint64_t>();
    const auto value = small_value(text);
    if (!value || *value < 1 || *value > 59)
        return std::nullopt;
    return std::optional<std::uint64_t>(*value);
}

std::optional<ClockPoint> parse_clock(std::string_view text)
{
    std::size_t split = text.find(':');
    if (split == std::string_view::npos)
        split = text.find('.');
    if (split == std::string_view::npos)
        return std::nullopt;
    const auto hour = clock_hour(text.substr(0, split));
    const auto minutes = two_digit_minutes(text.substr(split + 1));
    if (!hour || !minutes)
        return std::nullopt;
    return ClockPoint{*hour, *minutes};
}

void append_point(std::string& out, const ClockPoint& point)
{
    id_cardinal_words(point.hour, out);
    if (point.minutes) {
        out += " lewat ";
        id_cardinal_words(*point.minutes, out);
        out += " menit";
    }
}

std::string clock_time_text(const ClockTime& time)
{
    std::string out;
    out.reserve(256 + 2 * time.zone.size());
    out += "time { ";
    if (!time.prefix.empty())
        out.append("prefix: \"").append(time.prefix).append("\" ");
    out += "hours: \"";
    if (time.kind == ClockTime::Kind::span) {
        append_point(out, time.from);
        out += " sampai pukul ";
        append_point(out, time.to);
    } else {
        id_cardinal_words(time.from.hour, out);
    }
    out += '"';
    if (time.kind == ClockTime::Kind::detailed) {
        if (time.from.minutes) {
            out += " minutes: \"";
            id_cardinal_words(*time.from.minutes, out);
            out += '"';
        }
        if (time.seconds) {
            out += " seconds: \"";
            id_cardinal_words(*time.seconds, out);
            out += '"';
        }
    }
    if (!time.zone.empty()) {
        out += " zone: \"";
        out += no_break_spaces(time.zone);
        out += '"';
    }
    out += " preserve_order: true }";
    return out;
}

void push_time(IdEmitter& out, const ClockTime& time)
{
    out.push(calendar_cost, reading::clock, [time] { return clock_time_text(time); });
}

void read_clock_range(std::string_view rest, std::string_view dash, ClockTime time, IdEmitter& out)
{
    const auto sides = id_split_at_dash(rest, dash);
    if (!sides)
        return;
    const auto from = parse_clock(sides->left);
    const auto to = parse_clock(sides->right);
    if (!from || !to)
        return;
    time.kind = ClockTime::Kind::span;
    time.from = *from;
    time.to = *to;
    push_time(out, time);
}

// Date words: the day (1 to 31, at most one leading zero, 3 bytes at most).
std::optional<std::uint64_t> day_number(std::string_view text)
{
    if (text.size() > 3)
        return std::nullopt;
    const auto day = small_value(text);
    if (!day || *day < 1 || *day > 31)
        return std::nullopt;
    return day;
}

bool four_digit_year(std::string_view text)
{
    return text.size() == 4 && (text.front() == '1' || text.front() == '2') && is_ascii_digits(text);
}

struct Era {
    std::string_view written;
    std::string_view spoken;
    bool needs_prefix;
};
constexpr std::array<Era, 14> eras{{{"M", "Masehi", true},
                                    {"H", "Hijriah", true},
                                    {"SM", "sebelum Masehi", false},
                                    {"BC", "sebelum Masehi", false},
                                    {"BCE", "sebelum Masehi", false},
                                    {"S.M.", "sebelum Masehi", false},
                                    {"B.C.", "sebelum Masehi", false},
                                    {"B.C.E.", "sebelum Masehi", false},
                                    {"AD", "Masehi", false},
                                    {"CE", "Masehi", false},
                                    {"A.D.", "Masehi", false},
                                    {"C.E.", "Masehi", false},
                                    {"EU", "Era Umum", false},
                                    {"SEU", "sebelum Era Umum", false}}};

bool date_shape(std::string_view span)
{
    if (starts_with_digit(span)) {
        std::size_t digits = 0;
        while (digits < span.size() && starts_with_digit(span.substr(digits)))
            ++digits;
        const std::string_view after = span.substr(digits);
        if (after.empty() || after == "an" || after == "s")
            return true;
        const char next = after.front();
        if (next == '-' || next == '/' || next == ' ' || next == '\'' || next == '.')
            return true;
    }
    if (span.starts_with('\'') || span.starts_with("\u2019"))
        return true;
    if (span.size() >= 6 && (span.starts_with("tahun ") || span.starts_with("Tahun ")))
        return true;
    if ((span.size() >= 4 && (span.starts_with("era ") || span.starts_with("Era "))) ||
        (span.size() >= 8 && span.starts_with("abad ke-")))
        return true;
    const std::size_t space = span.find(' ');
    return space != std::string_view::npos && id_month_by_name(span.substr(0, space)).has_value();
}

using DateBuilder = std::function<std::string()>;

std::string words_of(std::string_view digits)
{
    return id_spell_number(digits).value_or(std::string());
}

void read_numeric_dates(std::string_view span, std::vector<DateBuilder>& dates)
{
    for (std::string_view separator : {"/", "-", "."}) {
        const std::vector<std::string_view> p = split_all(span, separator);
        if (p.size() != 3)
            continue;
        const auto day = day_number(p[0]);
        const auto month = id_month_by_number(p[1]);
        const bool year_shape = (p[2].size() == 2 || (p[2].size() == 4 && (p[2][0] == '1' || p[2][0] == '2')));
        if (day && month && year_shape && id_spell_number(p[2]))
            dates.push_back([day = *day, month = *month, year = p[2]] {
                return "date { " + id_field("day", id_cardinal_words(day)) + " " + id_field("month", month) + " " +
                       id_field("year", words_of(year)) + " }";
            });
        if (separator == "-" && four_digit_year(p[0])) {
            const auto ymd_month = id_month_by_number(p[1]);
            const auto ymd_day = day_number(p[2]);
            if (ymd_month && ymd_day)
                dates.push_back([year = *id_plain_number(p[0]), month = *ymd_month, day = *ymd_day] {
                    return "date { " + id_field("year", id_cardinal_words(year)) + " " + id_field("month", month) + " " +
                           id_field("day", id_cardinal_words(day)) + " }";
                });
        }
    }
}

void read_word_dates(std::string_view span, std::vector<DateBuilder>& dates)
{
    const std::vector<std::string_view> w = split_all(span, " ");
    if (w.size() != 2 && w.size() != 3)
        return;
    const auto day = day_number(w[0]);
    const auto month = id_month_by_name(w[1]);
    if (day && month) {
        if (w.size() == 2)
            dates.push_back([day = *day, month = *month] {
                return "date { " + id_field("day", id_cardinal_words(day)) + " " + id_field("month", month) + " }";
            });
        else if (w[2].size() == 4 && (w[2][0] == '1' || w[2][0] == '2') && id_spell_number(w[2]))
            dates.push_back([day = *day, month = *month, year = w[2]] {
                return "date { " + id_field("day", id_cardinal_words(day)) + " " + id_field("month", month) + " " +
                       id_field("year", words_of(year)) + " }";
            });
    }
    if (w.size() == 2 && four_digit_year(w[1]))
        if (const auto named = id_month_by_name(w[0]))
            dates.push_back([month = *named, year = *id_plain_number(w[1])] {
                return "date { " + id_field("month", month) + " " + id_field("year", id_cardinal_words(year)) + " }";
            });
}

std::string_view leading_word(std::string_view span, std::initializer_list<std::string_view> words, std::size_t least)
{
    if (span.size() < least)
        return {};
    for (std::string_view word : words)
        if (span.starts_with(word))
            return word;
    return {};
}

void read_decade(std::string_view span, std::vector<DateBuilder>& dates)
{
    std::string_view prefix = leading_word(span, {"tahun ", "Tahun "}, 6);
    if (prefix.empty())
        prefix = leading_word(span, {"era ", "Era "}, 4);
    const std::string_view rest = span.substr(prefix.size());
    for (std::string_view suffix : {"-an", "an", "'s", "s"}) {
        if (!rest.ends_with(suffix))
            continue;
        std::string_view stem = rest.substr(0, rest.size() - suffix.size());
        bool dropped = false;
        if (stem.starts_with('\'')) {
            stem.remove_prefix(1);
            dropped = true;
        } else if (stem.size() >= 3 && stem.starts_with("\u2019")) {
            stem.remove_prefix(3);
            dropped = true;
        }
        const bool full = stem.size() == 4 && !dropped && (stem[0] == '1' || stem[0] == '2');
        const bool short_form = stem.size() == 2 && stem[0] != '0';
        if ((full || short_form) && stem.back() == '0' && id_spell_number(stem))
            dates.push_back([prefix, stem] {
                return "date { " + id_field("year", std::string(prefix) + words_of(stem) + "an") + " }";
            });
    }
}

void read_year_with_era(std::string_view span, std::vector<DateBuilder>& dates)
{
    std::string_view prefix = leading_word(span, {"tahun ", "Tahun "}, 6);
    if (prefix.empty())
        prefix = leading_word(span, {"abad ke-"}, 8);
    const std::string_view rest = span.substr(prefix.size());
    const std::size_t space = rest.find(' ');
    if (space == std::string_view::npos)
        return;
    const std::string_view year = rest.substr(0, space);
    const std::string_view word = rest.substr(space + 1);
    for (const Era& era : eras) {
        if (era.written != word || (era.needs_prefix && prefix.empty()))
            continue;
        if (prefix == "abad ke-" && !era.needs_prefix)
            continue;
        if (year.size() > 4 || year.starts_with('0') || !id_spell_number(year))
            continue;
        dates.push_back([prefix, year, spoken = era.spoken] {
            return "date { " + id_field("year", std::string(prefix) + words_of(year) + " " + std::string(spoken)) + " }";
        });
    }
}

} // namespace

void id_read_clock_time(std::string_view span, IdEmitter& out)
{
    if (starts_with_digit(span)) {
        if (span.find_first_of(":.") == std::string_view::npos)
            return;
    } else {
        bool prefixed = false;
        for (const TimePrefix& prefix : time_prefixes)
            prefixed = prefixed || span.starts_with(prefix.written);
        if (!prefixed)
            return;
    }
    ClockTime time;
    std::string_view rest = span;
    if (const std::size_t space = span.rfind(' '); space != std::string_view::npos) {
        const auto zone = id_zone_words().find(std::string(span.substr(space + 1)));
        if (zone != id_zone_words().end()) {
            time.zone = zone->second;
            rest = span.substr(0, space);
        }
    }
    bool prefixed = false;
    for (const TimePrefix& prefix : time_prefixes) {
        if (rest.starts_with(prefix.written)) {
            rest.remove_prefix(prefix.written.size());
            time.prefix = prefix.kept;
            prefixed = true;
            break;
        }
    }
    if (prefixed && rest.size() <= 3) {
        if (const auto hour = clock_hour(rest)) {
            ClockTime alone = time;
            alone.from.hour = *hour;
            push_time(out, alone);
        }
    }
    if (const std::vector<std::string_view> parts = split_all(rest, ":"); parts.size() == 3) {
        const auto hour = clock_hour(parts[0]);
        const auto minutes = two_digit_minutes(parts[1]);
        const auto seconds = two_digit_minutes(parts[2]);
        if (hour && minutes && seconds && *seconds) {
            ClockTime detailed = time;
            detailed.kind = ClockTime::Kind::detailed;
            detailed.from = {*hour, *minutes};
            detailed.seconds = *seconds;
            push_time(out, detailed);
        }
    }
    // A time written with a full stop and a one-digit hour ("3.14") is read
    // as a time only after "pukul" or "jam" or before a zone: alone it is
    // rather a number.
    const std::size_t dot = rest.find('.');
    const bool bare_dotted = !prefixed && time.zone.empty() && rest.find(':') == std::string_view::npos && dot == 1;
    if (const auto point = parse_clock(rest); point && !bare_dotted) {
        ClockTime detailed = time;
        detailed.kind = ClockTime::Kind::detailed;
        detailed.from = *point;
        push_time(out, detailed);
    }
    read_clock_range(rest, "-", time, out);
    read_clock_range(rest, "\u2013", time, out);
}

void id_read_date(std::string_view span, IdEmitter& out)
{
    if (!date_shape(span))
        return;
    std::vector<DateBuilder> dates;
    read_numeric_dates(span, dates);
    read_word_dates(span, dates);
    read_decade(span, dates);
    read_year_with_era(span, dates);
    for (const auto& build : dates)
        out.push(calendar_cost, reading::date, build);
}

} // namespace tavro::normaliser::id
