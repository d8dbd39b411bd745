/*
 * Reads dates and clock times by splitting the text at its separators, turning each part into
 * words through tables or the digit reader, and pushing a token whose fields hold those words.
 * Each date helper tries its own shapes and pushes every match, so weights have to rank the
 * results. A time is taken apart from the end: first the zone, then the AM/PM marker, then the
 * parts between colons. The day and year readers at the bottom check ranges for the date helpers
 * and return nothing for a part that does not fit.
 */
#include "lang/ml/chars.h"
#include "lang/common/one_space.h"
#include "lang/ml/datetime.h"

#include "lang/ml/number.h"
#include "lang/ml/numeric.h"
#include "lang/ml/tables.h"
#include "tag/fields.h"
#include "lang/common/spaces.h"
#include "text/split.h"

#include <array>
#include <vector>

namespace tavro::normaliser::ml {
namespace {

constexpr std::uint64_t date_weight = 1'080'000;
// Brings a range of years to 1,030,000, below the 1,080,000 of the other dates.
constexpr std::int64_t year_range_extra = -50'000;
constexpr std::uint64_t time_weight = 1'020'000;
constexpr std::int64_t marker_extra = -100'000;
// Applies to hours and minutes without a marker. "5:30" costs 1,320,000, "5:30:15" 1,020,000 and
// "5:30 pm" 920,000, so the barest form ranks last.
constexpr std::int64_t minutes_extra = 300'000;
constexpr std::uint64_t hour_only_time_weight = 1'220'000;
constexpr std::uint64_t hour_only_marker_weight = 920'000;

struct Zone {
    std::string_view code;
    std::string_view spoken;
};
constexpr std::array<Zone, 11> zone_words{{{"UTC", "യു ടി സി"},
                                           {"GMT", "ജി എം ടി"},
                                           {"IST", "ഐ എസ് ടി"},
                                           {"EST", "ഇ എസ് ടി"},
                                           {"EDT", "ഇ ഡി ടി"},
                                           {"CST", "സി എസ് ടി"},
                                           {"CDT", "സി ഡി ടി"},
                                           {"PST", "പി എസ് ടി"},
                                           {"PDT", "പി ഡി ടി"},
                                           {"CET", "സി ഇ ടി"},
                                           {"BST", "ബി എസ് ടി"}}};
constexpr std::array<std::string_view, 4> long_markers{"a.m.", "A.M.", "p.m.", "P.M."};
constexpr std::array<std::string_view, 6> short_markers{"am", "AM", "Am", "pm", "PM", "Pm"};

using Fields = std::vector<std::string>;

std::string field(std::string_view key, std::string_view value) { return quoted_field(key, value).value(); }

std::string joined_fields(const Fields& fields)
{
    return join_with_spaces(fields);
}

void push_date(MalayalamReadings& out, const Fields& fields, std::int64_t extra)
{
    // The sum is signed because extra may be negative; the base is larger than the discount in
    // use, so the cast back does not wrap.
    out.push(static_cast<std::uint64_t>(static_cast<std::int64_t>(date_weight) + extra), kind::date,
             [&] { return "date { " + joined_fields(fields) + " }"; });
}

void push_time(MalayalamReadings& out, const Fields& fields, std::uint64_t weight)
{
    out.push(weight, kind::time_or_speed, [&] { return "time { " + joined_fields(fields) + " }"; });
}

std::optional<std::string_view> month_of_number(std::string_view text)
{
    return ml_table_find_digits(ml_month_number_words(), text);
}

void numeric_dates(std::string_view text, MalayalamReadings& out)
{
    for (std::string_view separator : {"/", "-", "."}) {
        if (text.find(separator) == std::string_view::npos)
            continue;
        const auto parts = split_all(text, separator);
        if (parts.size() != 3)
            continue;
        const auto month = month_of_number(parts[1]);
        if (!month)
            continue;
        const auto day = ml_day_words(parts[0]);
        const auto year = ml_year_words(parts[2], true);
        if (day && year)
            push_date(out, {field("day", *day), field("month", *month), field("year", *year)}, 0);
        if (separator != std::string_view("-"))
            continue;
        // Only the hyphen form may put the year first. A strict year has four digits and a day at
        // most two, so "2024-06-05" and "05-06-2024" each fit just one of the two orders.
        const auto first_year = ml_year_words(parts[0], true);
        const auto last_day = ml_day_words(parts[2]);
        if (first_year && last_day)
            push_date(out, {field("year", *first_year), field("month", *month), field("day", *last_day)}, 0);
    }
}

void year_ranges(std::string_view text, MalayalamReadings& out)
{
    for (std::string_view separator : ml_range_separators) {
        const auto sides = split_first(text, separator);
        if (!sides)
            continue;
        // Strict years have four digits and begin with 1 or 2, which keeps "10-20" from being read
        // as years.
        const auto left = ml_year_words(sides->before, true);
        const auto right = ml_year_words(sides->after, true);
        if (left && right)
            push_date(out, {field("year", *left + " മുതൽ " + *right + " വരെ")}, year_range_extra);
    }
}

void decades(std::string_view text, MalayalamReadings& out)
{
    for (std::string_view suffix : {"-കൾ", "കൾ", "s"}) {
        if (!text.ends_with(suffix))
            continue;
        const std::string_view number = text.substr(0, text.size() - suffix.size());
        const auto digits = ml_ascii_digits(number);
        // A decade needs a number ending in zero: "1990s" passes and "1995s" does not.
        if (!digits || !digits->ends_with('0'))
            continue;
        if (const auto year = ml_year_words(number, true))
            push_date(out, {field("year", *year + "കളിലെ ദശകം")}, 0);
    }
}

// A month name without one trailing "," and then one trailing ".".
std::optional<std::string_view> month_name(std::string_view word)
{
    if (word.ends_with(','))
        word.remove_suffix(1);
    if (word.ends_with('.'))
        word.remove_suffix(1);
    return ml_table_find(ml_month_words(), word);
}

void dates_with_words(std::string_view text, MalayalamReadings& out)
{
    if (text.find(' ') == std::string_view::npos)
        return;
    const auto words = split_all(text, " ");
    // An empty word comes from a leading, trailing or double space, and such a text is refused
    // whole.
    for (std::string_view word : words)
        if (word.empty())
            return;
    const std::size_t n = words.size();
    if (const auto month = month_name(words[1]); month && n <= 4) {
        if (const auto day = ml_day_words(words[0])) {
            // A comma after the month leads on to a year, so "5 January," is not taken as a
            // finished date.
            if (n == 2 && !words[1].ends_with(','))
                push_date(out, {field("day", *day), field("month", *month)}, 0);
            if (n >= 3) {
                // The month name already marks the text as a date, so the year may have one to
                // four digits.
                const auto year = ml_year_words(words[2], false);
                const auto era = n == 4 ? ml_table_find(ml_era_words(), words[3]) : std::nullopt;
                if (year && n == 3)
                    push_date(out, {field("day", *day), field("month", *month), field("year", *year)}, 0);
                if (year && era)
                    push_date(out,
                              {field("day", *day), field("month", *month), field("year", *year), field("era", *era)},
                              0);
            }
        }
    }
    if (n == 2 || n == 3) {
        const auto month = month_name(words[0]);
        const auto year = ml_year_words(words[1], false);
        if (month && year) {
            if (n == 2)
                push_date(out, {field("month", *month), field("year", *year)}, 0);
            else if (const auto era = ml_table_find(ml_era_words(), words[2]))
                push_date(out, {field("month", *month), field("year", *year), field("era", *era)}, 0);
        }
    }
    if (n == 2) {
        const auto year = ml_year_words(words[0], false);
        const auto era = ml_table_find(ml_era_words(), words[1]);
        if (year && era)
            push_date(out, {field("year", *year), field("era", *era)}, 0);
    }
}

// Expects an hour from 1 to 12, where 12 comes before 1 and so needs its own test. In the
// afternoon, 12 and 1 to 3 give the first word, 4 to 7 the second and 8 to 11 the third. Before
// noon, 12 and 1 to 5 count as night and 6 to 11 as morning.
std::string_view day_period(int hour, bool afternoon)
{
    if (afternoon)
        return hour == 12 || hour <= 3 ? "ഉച്ചയ്ക്ക്" : hour <= 7 ? "വൈകുന്നേരം" : "രാത്രി";
    return hour <= 5 || hour == 12 ? "രാത്രി" : "രാവിലെ";
}

// The AM/PM marker ending the text, taken off with one space before it;
// true for an afternoon marker.
std::optional<bool> take_marker(std::string_view& text)
{
    std::optional<std::string_view> marker;
    for (std::string_view m : long_markers)
        if (text.size() >= 4 && text.ends_with(m))
            marker = m;
    if (!marker)
        for (std::string_view m : short_markers)
            if (text.size() >= 2 && text.ends_with(m))
                marker = m;
    if (!marker)
        return std::nullopt;
    // The text is changed only once a marker has been found, so the caller can go on with it
    // either way. "5 p.m." becomes "5" and yields true.
    text.remove_suffix(marker->size());
    text = drop_one_trailing_space(text);
    return (*marker)[0] == 'p' || (*marker)[0] == 'P';
}

} // namespace

void ml_date_readings(std::string_view text, MalayalamReadings& out)
{
    // The shapes read below hold one of these separators or end in a decade suffix, so other texts
    // leave early. The en dash has its own search because find_first_of compares single bytes and
    // the dash takes several.
    if (text.find_first_of("-/ .") == std::string_view::npos && text.find("\u2013") == std::string_view::npos &&
        !text.ends_with('s') && !text.ends_with("കൾ"))
        return;
    numeric_dates(text, out);
    year_ranges(text, out);
    decades(text, out);
    dates_with_words(text, out);
}

void ml_time_readings(std::string_view text, MalayalamReadings& out)
{
    std::string_view time = text;
    std::optional<std::string_view> zone;
    // The zone has to come off before the marker, since it stands last: "5:30 pm IST" leaves "5:30
    // pm". A last word that is no zone stays in the text.
    if (const std::size_t space = text.rfind(' '); space != std::string_view::npos) {
        const std::string_view code = text.substr(space + 1);
        for (const Zone& z : zone_words)
            if (code == z.code) {
                zone = z.spoken;
                time = text.substr(0, space);
            }
    }
    const std::optional<bool> afternoon = take_marker(time);
    Fields fields;
    if (afternoon) {
        const std::string_view hour = time.substr(0, time.find(':'));
        if (hour.empty() || hour.size() > 2 || hour.find_first_not_of("0123456789") != std::string_view::npos)
            return;
        const int value = hour.size() == 1 ? hour[0] - '0' : (hour[0] - '0') * 10 + (hour[1] - '0');
        // A marker goes with the 12-hour clock only, so "15:30 pm" gives nothing.
        if (value < 1 || value > 12)
            return;
        fields.push_back(field("day_period", day_period(value, *afternoon)));
    }
    const auto parts = split_all(time, ":");
    // With a marker the text may be an hour alone or hours and minutes; without one it needs a
    // colon and may have seconds. Thus "5" and "5:30:15 pm" give nothing.
    if (afternoon ? parts.size() > 2 : parts.size() < 2 || parts.size() > 3)
        return;
    const auto hours = ml_table_find_digits(ml_hour_words(), parts[0]);
    if (!hours)
        return;
    fields.push_back(field("hours", *hours));
    std::int64_t extra = afternoon ? marker_extra : 0;
    // Works on its own copy of the fields, so the zone ends up last and the fields can still grow
    // after the hour-only reading is pushed.
    const auto with_zone = [&](Fields f) {
        if (zone)
            f.push_back(field("zone", *zone));
        return f;
    };
    if (parts.size() >= 2) {
        const auto digits = ml_ascii_digits(parts[1]);
        const auto minutes = ml_table_find_digits(ml_minute_words(), parts[1]);
        if (!digits || digits->size() != 2 || !minutes)
            return;
        // A full hour is offered twice: here without minutes, then with them at the end of the
        // function. "5:00 pm" gets 920,000 both times, "5:00" gets 1,220,000 and 1,320,000.
        if (parts.size() == 2 && parts[1] == "00")
            push_time(out, with_zone(fields), afternoon ? hour_only_marker_weight : hour_only_time_weight);
        fields.push_back(field("minutes", *minutes));
        if (parts.size() == 2)
            extra = afternoon ? marker_extra : minutes_extra;
    }
    if (parts.size() == 3) {
        const auto seconds = ml_table_find_digits(ml_minute_words(), parts[2]);
        if (!seconds)
            return;
        fields.push_back(field("seconds", *seconds));
    }
    push_time(out, with_zone(std::move(fields)), static_cast<std::uint64_t>(static_cast<std::int64_t>(time_weight) + extra));
}

std::optional<std::string> ml_day_words(std::string_view text)
{
    const auto digits = ml_ascii_digits(text);
    if (!digits || digits->empty() || digits->size() > 2)
        return std::nullopt;
    // At most two digits are left, so stoi cannot overflow. Going through the number drops a
    // leading zero: "05" is read as "5", while "00" and "32" are refused.
    const int value = std::stoi(*digits);
    if (value < 1 || value > 31)
        return std::nullopt;
    return ml_read_digit_string(std::to_string(value));
}

// Refuses a leading zero in both modes. Strict serves the forms without a month name or era, where
// the number alone must look like a year: it takes "2024" but not "500" or "3024", and the loose
// mode takes all three.
std::optional<std::string> ml_year_words(std::string_view text, bool strict)
{
    const auto digits = ml_ascii_digits(text);
    if (!digits || digits->empty() || digits->size() > 4 || (*digits)[0] == '0')
        return std::nullopt;
    if (strict && (digits->size() != 4 || ((*digits)[0] != '1' && (*digits)[0] != '2')))
        return std::nullopt;
    return ml_read_digit_string(*digits);
}

} // namespace tavro::normaliser::ml
