// Dates of one span: numeric dates, year ranges, eras, decades, a day with
// a month name or number, and a month with a year.

#include "lang/common/last_code_point.h"
#include "lang/common/code_points.h"
#include "lang/gu/gujarati.h"
#include "text/split.h"
#include "text/utf8.h"

namespace tavro::normaliser::gu {
namespace {

// Years here run from 1000 to 2999, in ASCII or Gujarati digits.
bool year_lead(char32_t c)
{
    return c == U'1' || c == U'2' || c == U'૧' || c == U'૨';
}

// Checks the length and the first character only; whether the rest are digits is left to
// gu_cardinal_readings.
GuReadings spell_year(std::string_view text, bool words)
{
    if (code_point_count(text) != 4 || !year_lead(first_code_point(text)))
        return {};
    return gu_cardinal_readings(text, words);
}

// Takes the number beside an era, of one to four characters and without a leading zero: "500" is
// passed on, "0500" gives no readings.
GuReadings spell_short_number(std::string_view text, bool words)
{
    const char32_t first = first_code_point(text);
    if (text.empty() || code_point_count(text) > 4 || first == U'0' || first == U'૦')
        return {};
    return gu_cardinal_readings(text, words);
}

// Unlike spell_year this tests all four characters and spells nothing, so callers can refuse a
// text before reading it.
bool four_digit_year(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    return chars.size() == 4 && year_lead(chars[0]) && gu_all_digits(chars);
}

// Writes fields as the text of a date token into a GuSink. It keeps a reference, so the sink must
// outlive it.
class DateWriter {
public:
    explicit DateWriter(GuSink& out) : out_(out) {}
    bool text() const { return out_.text(); }
    // Fields as (key, value); an empty key is left out.
    void push(std::int64_t weight, std::initializer_list<std::pair<std::string_view, std::string_view>> fields,
              bool preserve_order = false)
    {
        // The fields live only as long as the caller's push expression, so the function has to run
        // before that call returns.
        out_.push(weight, class_date, [&] {
            std::string text = "date {";
            for (const auto& [key, value] : fields)
                if (!key.empty())
                    text += " " + field_text(key, value);
            if (preserve_order)
                text += " preserve_order: true";
            text += " }";
            return text;
        });
    }

private:
    GuSink& out_;
};

// The year part of a text after a month, with an era after it or not.
struct YearOption {
    std::string_view year;
    std::string_view era; // empty: none
};

std::vector<YearOption> year_options(std::string_view rest)
{
    // The whole rest is offered first without an era. With "2020", a space and an era word, a
    // second option holds "2020" and the era's spoken form; the caller drops the option that is
    // not a year.
    std::vector<YearOption> options{{rest, {}}};
    for (const auto& [written, spoken] : gu_era_words().rows()) {
        if (rest.size() > written.size() + 1 && rest.ends_with(written) &&
            rest[rest.size() - written.size() - 1] == ' ')
            options.push_back({rest.substr(0, rest.size() - written.size() - 1), spoken});
    }
    return options;
}

// At most one comma and then one space are cut, and neither is needed: ", 2020" and "2020" both
// give "2020", while a second space stays and fails the year test.
std::string_view after_month(std::string_view rest)
{
    if (rest.starts_with(","))
        rest.remove_prefix(1);
    if (rest.starts_with(" "))
        rest.remove_prefix(1);
    return rest;
}

// The byte offsets of every character boundary strictly inside text.
std::vector<std::size_t> inner_boundaries(std::string_view text)
{
    std::vector<std::size_t> out;
    for (std::size_t i = 1; i < text.size(); ++i)
        if (!is_continuation_byte(text[i]))
            out.push_back(i);
    return out;
}

void numeric_dates(std::string_view span, DateWriter& write)
{
    const bool words = write.text();
    for (char separator : {'-', '/', '.'}) {
        const std::vector<std::string_view> pieces = split_all(span, separator);
        if (pieces.size() == 3) {
            auto day = gu_day_numbers().find(pieces[0]);
            auto month = gu_month_numbers().find(pieces[1]);
            if (day && month)
                for (const GuReading& y : spell_year(pieces[2], words))
                    write.push(1099000 + y.weight, {{"day", *day}, {"month", *month}, {"year", y.words}});
            // Hyphens also allow the year first, as in "2020-05-06". The month is the middle piece
            // in both orders, so its lookup is kept and only the day is looked up again.
            if (separator == '-') {
                day = gu_day_numbers().find(pieces[2]);
                if (day && month)
                    for (const GuReading& y : spell_year(pieces[0], words))
                        write.push(1099000 + y.weight, {{"year", y.words}, {"month", *month}, {"day", *day}});
            }
        } else if (pieces.size() == 2 && separator == '-') {
            // Two pieces give a day and month only with a hyphen; "5/6" and "5.6" get nothing
            // here.
            const auto day = gu_day_numbers().find(pieces[0]);
            const auto month = gu_month_numbers().find(pieces[1]);
            if (day && month)
                write.push(1099000, {{"day", *day}, {"month", *month}});
        }
    }
}

void year_ranges(std::string_view span, DateWriter& write)
{
    const bool words = write.text();
    for (std::string_view mark : {std::string_view("-"), std::string_view("\u2013")}) {
        // The first mark in the span divides it. The en dash is three bytes long in UTF-8, hence
        // mark.size() below.
        const std::size_t at = span.find(mark);
        if (at == std::string_view::npos)
            continue;
        std::string_view left = span.substr(0, at);
        std::string_view right = span.substr(at + mark.size());
        if (left.ends_with(" "))
            left.remove_suffix(1);
        if (right.starts_with(" "))
            right.remove_prefix(1);
        // Both sides must pass as years before the right one is spelled. The weight adds both
        // readings, so "2019-2020" with reading weights of 0 weighs 1095000.
        const GuReadings lefts = spell_year(left, words);
        if (lefts.empty() || !four_digit_year(right))
            continue;
        const GuReadings rights = gu_cardinal_readings(right, words);
        for (const GuReading& a : lefts)
            for (const GuReading& b : rights)
                write.push(1095000 + a.weight + b.weight, {{"year", words ? a.words + " થી " + b.words : std::string()}});
    }
}

void eras(std::string_view span, DateWriter& write)
{
    const bool words = write.text();
    for (const auto& [written, spoken] : gu_era_words().rows()) {
        if (span.size() > written.size() + 1 && span.ends_with(written) &&
            span[span.size() - written.size() - 1] == ' ')
            for (const GuReading& y : spell_short_number(span.substr(0, span.size() - written.size() - 1), words))
                write.push(1095000 + y.weight, {{"year", y.words}, {"era", spoken}});
        // With the era first the token carries preserve_order, which the form with the era last
        // does not.
        if (span.size() > written.size() + 1 && span.starts_with(written) && span[written.size()] == ' ')
            for (const GuReading& y : spell_short_number(span.substr(written.size() + 1), words))
                write.push(1095000 + y.weight, {{"era", spoken}, {"year", y.words}}, true);
    }
}

void decades(std::string_view span, DateWriter& write)
{
    const bool words = write.text();
    constexpr std::string_view decade = "નો દાયકો";
    constexpr std::string_view in_decade = "ના દાયકામાં";
    const auto no_quote = [](std::string_view text) { return text.starts_with("'") ? text.substr(1) : text; };
    const auto no_space = [](std::string_view text) { return text.ends_with(" ") ? text.substr(0, text.size() - 1) : text; };
    std::vector<std::pair<std::string_view, std::string_view>> pairs;
    // "1990's" fits both this test and the next: this one leaves "1990", the next "1990'", which
    // the zero test below drops.
    if (span.ends_with("'s"))
        pairs.emplace_back(no_quote(span.substr(0, span.size() - 2)), decade);
    if (span.ends_with("s"))
        pairs.emplace_back(no_quote(span.substr(0, span.size() - 1)), decade);
    if (span.ends_with(decade))
        pairs.emplace_back(no_space(span.substr(0, span.size() - decade.size())), decade);
    if (span.ends_with(in_decade))
        pairs.emplace_back(no_space(span.substr(0, span.size() - in_decade.size())), in_decade);
    for (const auto& [number, suffix] : pairs) {
        const char32_t last = last_code_point(number);
        // A decade's number ends in zero: "1990" stays, "1995" goes.
        if (number.empty() || (last != U'0' && last != U'૦'))
            continue;
        const std::size_t length = code_point_count(number);
        const char32_t first = first_code_point(number);
        GuReadings readings;
        // Four characters must form a year; two, as in "'90s", are read as a plain number, and
        // "00" is refused.
        if (length == 4)
            readings = spell_year(number, words);
        else if (length == 2 && first != U'0' && first != U'૦')
            readings = gu_cardinal_readings(number, words);
        for (const GuReading& r : readings)
            write.push(1090000 + r.weight, {{"year", words ? r.words + " " + std::string(suffix) : std::string()}});
    }
}

// Tries the text after a month as a year, with and without an era. An empty day means there is
// none, and the candidate then starts from 900000 instead of 1097000.
void month_years(std::string_view rest, std::string_view day, std::string_view month, DateWriter& write)
{
    const bool words = write.text();
    for (const YearOption& option : year_options(after_month(rest))) {
        if (!four_digit_year(option.year))
            continue;
        for (const GuReading& y : gu_cardinal_readings(option.year, words)) {
            const std::string_view era_key = option.era.empty() ? std::string_view() : "era";
            if (day.empty())
                write.push(900000 + y.weight, {{"month", month}, {"year", y.words}, {era_key, option.era}});
            else
                write.push(1097000 + y.weight,
                           {{"day", day}, {"month", month}, {"year", y.words}, {era_key, option.era}});
        }
    }
}

void day_and_month(std::string_view span, DateWriter& write)
{
    // Every space is tried as the end of the day, so a day form that holds a space can match too.
    for (std::size_t space = span.find(' '); space != std::string_view::npos; space = span.find(' ', space + 1)) {
        const auto day = gu_day_numbers().find(span.substr(0, space));
        if (!day)
            continue;
        const std::string_view right = span.substr(space + 1);
        if (auto month = gu_month_name(right))
            write.push(1099000, {{"day", *day}, {"month", *month}});
        // Each character boundary may end the month, as no space is required before the year. With
        // "5 6 2020" the right side is "6 2020"; if the tables hold "5" and "6", the rest " 2020"
        // becomes the year.
        for (std::size_t i : inner_boundaries(right)) {
            std::optional<std::string_view> month = gu_month_forms().find(right.substr(0, i));
            if (!month)
                month = gu_month_numbers().find(right.substr(0, i));
            if (month)
                month_years(right.substr(i), *day, *month, write);
        }
    }
}

// Works like the year search in day_and_month but from the start of the span, and passes an empty
// day.
void month_and_year(std::string_view span, DateWriter& write)
{
    for (std::size_t i : inner_boundaries(span))
        if (auto month = gu_month_name(span.substr(0, i)))
            month_years(span.substr(i), {}, *month, write);
}

} // namespace

void gu_date_candidates(std::string_view span, GuSink& out)
{
    // A tab, line break, colon or no-break space anywhere rules out a date, so the readers below
    // test for the plain space alone.
    for (std::string_view refused : {"\t", "\n", "\r", ":", "\u00A0"})
        if (span.find(refused) != std::string_view::npos)
            return;
    DateWriter write(out);
    // No reader stops the next, so one span can get candidates from several, each with its own
    // weight.
    numeric_dates(span, write);
    year_ranges(span, write);
    eras(span, write);
    decades(span, write);
    day_and_month(span, write);
    month_and_year(span, write);
}

} // namespace tavro::normaliser::gu
