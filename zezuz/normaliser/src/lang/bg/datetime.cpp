#include "lang/bg/datetime.h"

#include "built_once.h"
#include "lang/bg/embedded_tables.h"
#include "lang/bg/ordinal.h"
#include "lang/common/embedded_table.h"
#include "lang/common/one_space.h"
#include "tag/fields.h"
#include "text/ascii_chars.h"
#include "text/split.h"
#include "text/utf8.h"
#include "text/word_table.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::bg {
namespace {

constexpr std::int64_t midnight_weight = 2030000;
constexpr double time_offset = 1.04;

const std::vector<TsvRow>& month_rows()
{
    return embedded_rows<tables::months_tsv>();
}

const std::vector<TsvRow>& era_rows()
{
    return embedded_rows<tables::eras_tsv>();
}

const std::vector<TsvRow>& day_period_rows()
{
    return embedded_rows<tables::day_periods_tsv>();
}

std::vector<char32_t> build_date_characters()
{
    std::vector<char32_t> chars;
    const auto add = [&chars](std::string_view text) {
        for (char32_t c : to_code_points(text))
            chars.push_back(c);
    };
    for (const TsvRow& row : month_rows())
        add(row[0]);
    for (const TsvRow& row : era_rows())
        add(row[0]);
    add("година");
    add("г.");
    std::sort(chars.begin(), chars.end());
    chars.erase(std::unique(chars.begin(), chars.end()), chars.end());
    return chars;
}

std::optional<std::string_view> month_name(std::string_view digits)
{
    if (digits.empty() || digits.size() > 2 || !is_ascii_digits(digits))
        return std::nullopt;
    const int month = digits.size() == 1 ? digits[0] - '0' : (digits[0] - '0') * 10 + (digits[1] - '0');
    if (month < 1 || month > 12)
        return std::nullopt;
    return std::string_view(month_rows()[static_cast<std::size_t>(month - 1)][0]);
}

bool is_month_name(std::string_view word)
{
    return std::any_of(month_rows().begin(), month_rows().end(), [word](const TsvRow& row) { return row[0] == word; });
}

std::string_view without_leading_zeros(std::string_view digits)
{
    while (digits.size() > 1 && digits[0] == '0')
        digits.remove_prefix(1);
    return digits;
}

std::optional<std::string> year_words(std::string_view digits)
{
    return bg_ordinal_words(digits, BgGender::feminine);
}

void add_iso_date(std::string_view span, BgReadings& readings)
{
    const auto parts = split_all(span, '-');
    if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
        return;
    const auto year = year_words(parts[0]);
    const auto month = month_name(parts[1]);
    const auto day = bg_day_ordinal_words(parts[2]);
    if (!year || !month || !day)
        return;
    auto year_field = quoted_field(field_key::year, *year + " година");
    auto month_field = quoted_field(field_key::month, *month);
    auto day_field = quoted_field(field_key::day, *day);
    readings.push_back({"date { " + *year_field + " " + *month_field + " " + *day_field + " }", 0.0, true});
}

// The span without "година", "г." or "г" at its end; whether one was there.
std::string_view without_year_suffix(std::string_view span, bool& removed)
{
    removed = true;
    if (span.size() >= 12 && span.ends_with("година"))
        return drop_one_trailing_space(span.substr(0, span.size() - std::string_view("година").size()));
    for (std::string_view suffix : {"г.", "г"})
        if (span.ends_with(suffix))
            return drop_one_trailing_space(span.substr(0, span.size() - suffix.size()));
    removed = false;
    return span;
}

void add_numeric_date(std::string_view text, BgReadings& readings)
{
    // The first three full stops or slashes, found in one pass over the text.
    std::array<std::size_t, 3> marks{};
    std::size_t found = 0;
    for (std::size_t i = 0; i < text.size() && found < marks.size(); ++i)
        if (text[i] == '.' || text[i] == '/')
            marks[found++] = i;
    if (found != 2)
        return;
    const std::size_t first = marks[0];
    const std::size_t second = marks[1];
    const std::string_view year = text.substr(second + 1);
    if (year.size() != 2 && year.size() != 4)
        return;
    const auto month = month_name(text.substr(first + 1, second - first - 1));
    const auto day = bg_day_ordinal_words(text.substr(0, first));
    const auto year_spoken = year_words(year);
    if (month && day && year_spoken)
        readings.push_back({*day + " " + std::string(*month) + " " + *year_spoken + " година", 0.95});
}

void add_day_and_month(std::string_view text, bool suffix_removed, BgReadings& readings)
{
    const auto words = split_all(text, ' ');
    if (words.size() < 2 || words.size() > 3 || !is_month_name(words[1]))
        return;
    const auto day = bg_day_ordinal_words(words[0]);
    if (!day)
        return;
    if (words.size() == 2 && !suffix_removed)
        readings.push_back({*day + " " + std::string(words[1]), 0.97});
    if (words.size() == 3)
        if (auto year = year_words(words[2]))
            readings.push_back({*day + " " + std::string(words[1]) + " " + *year + " година", 0.96});
}

void add_eras(std::string_view span, BgReadings& readings)
{
    for (const TsvRow& row : era_rows()) {
        // The era's full stop may be left to the sentence it ends.
        std::string_view written = row[0];
        if (!span.ends_with(written) && written.ends_with('.'))
            written.remove_suffix(1);
        if (!span.ends_with(written))
            continue;
        const std::string_view year = drop_one_trailing_space(span.substr(0, span.size() - written.size()));
        if (auto words = bg_grouped_number_words(year, BgGender::masculine))
            readings.push_back({*words + " " + row[1], 1.0});
        // "300 г. пр.н.е." is the year's ordinal, "година" and the era.
        bool suffix_removed = false;
        const std::string_view digits = without_year_suffix(year, suffix_removed);
        if (suffix_removed)
            if (auto words = year_words(digits))
                readings.push_back({*words + " година " + std::string(row[1]), 0.98});
    }
    for (std::string_view prefix : {"AD", "A.D."}) {
        if (!span.starts_with(prefix))
            continue;
        if (auto words = bg_grouped_number_words(drop_one_leading_space(span.substr(prefix.size())), BgGender::masculine))
            readings.push_back({*words + " след новата ера", 1.0});
        return;
    }
}

// H:MM or HH:MM within the clock: the minutes, or none.
std::optional<std::string_view> plain_clock_minutes(std::string_view span)
{
    const std::size_t colon = span.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2 || span.size() != colon + 3)
        return std::nullopt;
    const std::string_view hours = span.substr(0, colon);
    const std::string_view minutes = span.substr(colon + 1);
    if (!is_ascii_digits(hours) || !is_ascii_digits(minutes))
        return std::nullopt;
    if (std::stoi(std::string(hours)) > 23 || std::stoi(std::string(minutes)) > 59)
        return std::nullopt;
    return minutes;
}

std::optional<std::string> time_without_seconds(std::string_view text)
{
    auto time = bg_time_words(text);
    if (!time || time->with_seconds)
        return std::nullopt;
    return std::move(time->words);
}

} // namespace

std::optional<BgTimeWords> bg_time_words(std::string_view text)
{
    const auto parts = split_all(text, ':');
    if (parts.size() < 2 || parts.size() > 3)
        return std::nullopt;
    const std::string_view hours = parts[0];
    if (hours.empty() || hours.size() > 2 || !is_ascii_digits(hours))
        return std::nullopt;
    for (std::size_t i = 1; i < parts.size(); ++i)
        if (parts[i].size() != 2 || !is_ascii_digits(parts[i]))
            return std::nullopt;
    const int hour = std::stoi(std::string(hours));
    const int minute = std::stoi(std::string(parts[1]));
    if (hour > 23 || minute > 59)
        return std::nullopt;
    std::string words = *bg_number_words(without_leading_zeros(hours), BgGender::masculine);
    const std::string minute_words = *bg_number_words(without_leading_zeros(parts[1]), BgGender::feminine);
    if (parts.size() == 2) {
        if (minute != 0)
            words += " и " + minute_words;
        return BgTimeWords{std::move(words), false};
    }
    const int second = std::stoi(std::string(parts[2]));
    if (minute == 0 || second < 1 || second > 59)
        return std::nullopt;
    words += " часа, " + minute_words + " минути и " +
             *bg_number_words(without_leading_zeros(parts[2]), BgGender::feminine) + " секунди";
    return BgTimeWords{std::move(words), true};
}

bool bg_is_date_character(char32_t c)
{
    static const BuiltOnce<std::vector<char32_t>> chars(build_date_characters);
    return std::binary_search(chars.get().begin(), chars.get().end(), c);
}

std::size_t bg_longest_date()
{
    static const BuiltOnce<std::size_t> longest([] {
        std::size_t era = 0;
        for (const TsvRow& row : era_rows())
            era = std::max(era, to_code_points(row[0]).size());
        return std::max<std::size_t>(24, 16 + era);
    });
    return longest.get();
}

std::size_t bg_longest_time()
{
    static const BuiltOnce<std::size_t> longest([] {
        std::size_t period = 0;
        for (const TsvRow& row : day_period_rows())
            period = std::max(period, to_code_points(row[0]).size());
        return std::max<std::size_t>(13, 6 + period);
    });
    return longest.get();
}

BgReadings bg_date_readers(std::string_view span)
{
    BgReadings readings;
    if (std::count(span.begin(), span.end(), '-') == 2)
        add_iso_date(span, readings);
    bool suffix_removed = false;
    const std::string_view text = without_year_suffix(span, suffix_removed);
    add_numeric_date(text, readings);
    // A day and a month name are two or three words.
    if (std::count(text.begin(), text.end(), ' ') <= 2)
        add_day_and_month(text, suffix_removed, readings);
    if (suffix_removed)
        if (auto year = year_words(text))
            readings.push_back({*year + " година", 0.98});
    // "1990-1995 г." and "1990-1995 гг." are years, not grams: the range
    // ends in "година" or "години".
    const bool years_mark = span.ends_with("гг.");
    const std::string_view range =
        years_mark ? drop_one_trailing_space(span.substr(0, span.size() - std::string_view("гг.").size()))
        : suffix_removed ? text
                         : span;
    const std::string_view year_noun = years_mark ? " години" : suffix_removed ? " година" : "";
    if (bg_has_dash(range))
        bg_for_each_dash(range, [&readings, year_noun](std::string_view before, std::string_view after) {
        // A range of years starts with a year of three or four digits:
        // "5-10" counts, "1990-1995" is years. With the one space a year
        // may keep before its dash, no longer start is a year.
        if (before.size() > 5)
            return;
        if (std::count_if(before.begin(), before.end(), [](char c) { return c >= '0' && c <= '9'; }) < 3)
            return;
        auto from = year_words(drop_one_trailing_space(before));
        auto to = from ? year_words(drop_one_leading_space(after)) : std::nullopt;
        if (to)
            readings.push_back({*from + " до " + *to + std::string(year_noun), 0.99});
    });
    // Every era form after a year ends in a letter or a full stop; the
    // ones before a year begin with "A".
    if (!is_ascii_digit(static_cast<unsigned char>(span.back())) || span[0] == 'A')
        add_eras(span, readings);
    return readings;
}

void bg_time_readers(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out)
{
    if (const auto minutes = plain_clock_minutes(span)) {
        if (span == "0:00" || span == "00:00")
            out.push_back({std::string(), end, midnight_weight, bg_kind::time});
        out.push_back({std::string(), end, *minutes == "00" ? 2090000 : 2040000, bg_kind::time});
        return;
    }
    BgReadings readings;
    if (auto time = bg_time_words(span); time && time->with_seconds)
        readings.push_back({std::move(time->words), 0.96});
    for (const TsvRow& row : day_period_rows()) {
        if (!span.ends_with(row[0]))
            continue;
        const std::string_view rest = drop_one_trailing_space(span.substr(0, span.size() - row[0].size()));
        if (auto words = time_without_seconds(rest))
            readings.push_back({*words + " " + row[1], 0.97});
    }
    // "10:30 ч" is "десет и тридесет часа".
    for (std::string_view hour : {" ч", "ч"})
        if (span.ends_with(hour)) {
            if (auto words = time_without_seconds(span.substr(0, span.size() - hour.size())))
                readings.push_back({*words + " часа", 0.97});
            break;
        }
    for (std::string_view zone : {"UTC", "GMT", "EET", "EEST", "CET", "CEST"}) {
        const std::string spaced = " " + std::string(zone);
        if (!span.ends_with(spaced))
            continue;
        if (auto words = time_without_seconds(span.substr(0, span.size() - spaced.size())))
            readings.push_back({*words + spaced, 0.98});
    }
    bg_for_each_dash(span, [&readings](std::string_view before, std::string_view after) {
        auto from = time_without_seconds(drop_one_trailing_space(before));
        auto to = from ? time_without_seconds(drop_one_leading_space(after)) : std::nullopt;
        if (to)
            readings.push_back({*from + " до " + *to, 0.95});
    });
    bg_add_readings(readings, time_offset, bg_kind::time, end, out);
}

std::optional<std::string> bg_time_render(std::string_view span, std::int64_t weight)
{
    if (weight == midnight_weight)
        return std::string("нула часа");
    auto time = bg_time_words(span);
    if (!time)
        return std::nullopt;
    return std::move(time->words);
}

} // namespace tavro::normaliser::bg
