// Dates: numeric, ISO, with a month name, decades, eras and ranges of
// years.

#include "lang/ro/readers.h"

#include "lang/common/one_space.h"
#include "lang/ro/tables.h"
#include "tag/fields.h"
#include "text/split.h"
#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::ro {
namespace {

constexpr std::size_t year_length = 4;

// Gives 0 for anything that is not a month, so callers can use 0 as "none": "3" and "03" give 3,
// while "", "00", "13" and "003" give 0.
unsigned month_number(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return 0;
    const unsigned value = text.size() == 1 ? unsigned(text[0] - '0') : unsigned(text[0] - '0') * 10 + unsigned(text[1] - '0');
    return value >= 1 && value <= 12 ? value : 0;
}

// Cuts the text at each separator in turn and needs exactly three parts with a month in the
// middle. "5/3/2024" is read day first. "2024-03-05" fails as day first, because a day has at most
// two digits, and goes on to the ISO branch.
void add_numeric(std::vector<RoDateReading>& out, std::string_view text)
{
    for (const char separator : {'/', '.', '-'}) {
        const auto parts = split_all(text, separator);
        if (parts.size() != 3)
            continue;
        const unsigned month = month_number(parts[1]);
        if (month == 0)
            continue;
        const std::string name(ro_month_name(month));
        const auto day = ro_day_words(parts[0]);
        // The year has no fixed length here, so "5.3.24" reads its year as 24. An empty year, or
        // one with a leading zero, gives no words and so no reading.
        const auto year = ro_number_words(parts[2], masculine);
        if (day && year)
            out.push_back({*day + " " + name + " " + *year, false});
        // Only hyphens with a first part of four bytes go on to year-month-day order. The
        // day-first reading above cannot have been added for such a text, so one split never
        // yields both orders.
        if (separator != '-' || parts[0].size() != year_length)
            continue;
        const auto iso_year = ro_number_words(parts[0], masculine);
        const auto iso_day = ro_day_words(parts[2]);
        if (!iso_year || !iso_day)
            continue;
        const auto y = quoted_field(field_key::year, *iso_year);
        const auto m = quoted_field(field_key::month, name);
        const auto d = quoted_field(field_key::day, *iso_day);
        if (y && m && d)
            out.push_back({"date { " + *y + " " + *m + " " + *d + " }", true});
    }
}

// The month of a written form after a day: lower case, or capitalised.
unsigned written_month(std::string_view text)
{
    // Builds a lower-case copy for the month lookup. A capital is accepted at byte 0 only: "Mai"
    // is looked up as "mai", while "MAI" and "mAi" give 0.
    std::string lower;
    bool upper_seen = false;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t length = 1;
        const char32_t c = decode_at(text, i, length);
        const auto low = lowercase_of(c);
        // A character with no lower-case mapping, or one that is its own lower case, is copied as
        // it stands.
        if (low && *low != c) {
            if (i != 0 || upper_seen)
                return 0;
            upper_seen = true;
            append_utf8(lower, *low);
        } else {
            append_utf8(lower, c);
        }
        i += length;
    }
    return ro_month_of(lower);
}

void add_month_name(std::vector<RoDateReading>& out, std::string_view text)
{
    const auto parts = split_all(text, ' ');
    if ((parts.size() != 2 && parts.size() != 3) || parts[0].empty())
        return;
    const auto day = ro_day_words(parts[0]);
    if (!day)
        return;
    const unsigned month = written_month(parts[1]);
    if (month == 0)
        return;
    std::string reading = *day + " " + std::string(ro_month_name(month));
    // A third part that is not a number rejects the whole text; the day and month are not read
    // without it.
    if (parts.size() == 3) {
        const auto year = ro_number_words(parts[2], masculine);
        if (!year)
            return;
        reading += " " + *year;
    }
    out.push_back({std::move(reading), false});
}

// Two independent sources: a table of fixed spellings, then the rule for four digits and an "s",
// such as "1980s", whose year must also pass ro_is_decade_year. A text that meets both gets two
// readings.
void add_decades(std::vector<RoDateReading>& out, std::string_view text)
{
    if (const auto found = ro_decades().find(std::string(text)); found != ro_decades().end())
        out.push_back({"anii " + found->second, false});
    if (text.size() == year_length + 1 && text.ends_with('s') && ro_is_decade_year(text.substr(0, year_length)))
        if (auto words = ro_number_words(text.substr(0, year_length), masculine))
            out.push_back({"anii " + *words, false});
}

// Goes on after a match, so a text ending in several listed suffixes is tried with each. Whatever
// stands before the suffix, less one space, must be a number.
void add_eras(std::vector<RoDateReading>& out, std::string_view text)
{
    for (const auto& [suffix, spoken] : ro_era_suffixes()) {
        if (!text.ends_with(suffix))
            continue;
        const std::string_view number = drop_one_trailing_space(text.substr(0, text.size() - suffix.size()));
        if (auto words = ro_number_words(number, masculine))
            out.push_back({*words + " " + spoken, false});
    }
}

void add_year_ranges(std::vector<RoDateReading>& out, std::string_view text)
{
    ro_each_range(text, [&](std::string_view left, std::string_view right) {
        // Four bytes that also parse as a number must be four plain digits without a leading zero,
        // because a grouped number takes at least five bytes. "1990-1995" passes, "990-1995" does
        // not.
        if (left.size() != year_length || right.size() != year_length)
            return;
        const auto l = ro_number_words(left, masculine);
        const auto r = ro_number_words(right, masculine);
        if (l && r)
            out.push_back({*l + " până la " + *r, false});
    });
}

} // namespace

// Each adder tests the whole text by itself and appends nothing when it does not fit, so no adder
// depends on one before it.
std::vector<RoDateReading> ro_date_readings(std::string_view text)
{
    return ro_readings_of<RoDateReading>(text, {add_numeric, add_month_name, add_decades, add_eras, add_year_ranges});
}

} // namespace tavro::normaliser::ro
