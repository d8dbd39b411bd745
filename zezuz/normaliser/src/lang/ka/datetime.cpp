/*
 * Turns clock times, days of the month and dates into Georgian words and token text. A date span
 * first passes may_hold_date, a cheap scan, and is then offered to one date shape after another;
 * each shape that fits adds a token, so a span may give none, one or several. The shape helpers
 * cut views out of the caller's text and take their words from ka_day_words and four_digit_year.
 * Clock times go their own way: ka_clock_time splits off a case ending, checks the width of each
 * part and joins the ending to the hour or the minutes.
 */
#include "lang/ka/datetime.h"

#include "lang/common/field_text.h"
#include "lang/common/span_white.h"
#include "lang/ka/graph_utils.h"
#include "lang/ka/numeric.h"
#include "lang/ka/tables.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ka {
namespace {

// The limits are inclusive. Hour 24 lies outside last_hour on purpose: the clock functions let it
// in apart, for 24:00 alone.
constexpr int last_hour = 23;
constexpr int last_minute = 59;
constexpr int last_day = 31;

// The value of one or two ASCII digits, or none.
std::optional<int> small_value(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !is_ascii_digit(text[0]) || (text.size() == 2 && !is_ascii_digit(text[1])))
        return std::nullopt;
    return text.size() == 1 ? text[0] - '0' : (text[0] - '0') * 10 + (text[1] - '0');
}

// A one-digit key stands for 0-9 only; two digits for 00 up to the last.
std::optional<std::string> clock_words(std::string_view text, int last)
{
    // Goes by value, so "05" and "5" give the same words; ka_cardinal_text would refuse "05" for
    // its leading zero.
    const auto value = small_value(text);
    if (!value || *value > last)
        return std::nullopt;
    return ka_cardinal_value_text(static_cast<std::uint64_t>(*value));
}

// Each row begins with a space, so a suffix is taken off only where a space parts it from the
// year: "2020 წ." becomes "2020".
constexpr std::array<std::string_view, 6> year_suffixes{" წლის", " წელს", " წწ.", " წ.", " წელი", " წ"};
// Every mark starts with a byte of 0xC0 or more, which the default branch of may_hold_date tests
// before it compares. The single "წ" covers all the year suffixes.
constexpr std::array<std::string_view, 4> date_marks{"\u058A", "\u2013", "\u2014", "წ"};
// The bare "წ" is the front of most other rows and must stay last, because the search takes the
// first row that fits. Placed earlier, it would cut "წლის 5 მაისი" to "ლის 5 მაისი" and the day
// would not be found.
constexpr std::array<std::string_view, 6> words_after_year{"წლის", "წელს", "წ.", "წწ.", "წელი", "წ"};

// 1000 to 9999 written with four digits.
std::optional<std::string> four_digit_year(std::string_view text)
{
    // The first digit may not be 0, so "0999" is no year, and neither is "999".
    if (text.size() != 4 || !is_ascii_digits(text) || text[0] == '0')
        return std::nullopt;
    return ka_cardinal_text(text);
}

std::string_view without_year_suffix(std::string_view text, bool& stripped)
{
    // The text must be longer than the suffix, so something is left for the year. The result is a
    // view into text, and stripped is set on both ways out.
    for (std::string_view suffix : year_suffixes)
        if (text.size() > suffix.size() && text.ends_with(suffix)) {
            stripped = true;
            return text.substr(0, text.size() - suffix.size());
        }
    stripped = false;
    return text;
}

std::string_view skip_whitespace(std::string_view text)
{
    // A no-break space is two bytes in UTF-8 and has to go as a pair; removing one byte would
    // leave half a character at the front.
    while (!text.empty() && (text[0] == ' ' || text[0] == '\t' || text[0] == '\n' || text[0] == '\r' || text.starts_with("\u00A0")))
        text.remove_prefix(text.starts_with("\u00A0") ? 2 : 1);
    return text;
}

std::optional<std::string_view> month_name(std::string_view text)
{
    const auto found = ka_month_name_map().find(text);
    return found == ka_month_name_map().end() ? std::nullopt : std::optional<std::string_view>(found->second);
}

// Whether the span may hold a date at all: a separator, "წ", an era in
// Latin letters, or a month's name after its first word. One pass over the
// bytes; a month's name begins with a Georgian letter (lead byte 0xE1).
bool may_hold_date(std::string_view span)
{
    // A filter for ka_date_readings, which gives up at once on false. A new date shape whose spans
    // hold none of these marks needs its own mark here, or its code is not reached.
    for (std::size_t i = 0; i < span.size(); ++i) {
        const std::string_view rest = span.substr(i);
        switch (span[i]) {
        case '-': case '.': case '/':
            return true;
        case 'B':
            if (rest.starts_with("BC"))
                return true;
            break;
        case 'A':
            if (rest.starts_with("AD"))
                return true;
            break;
        case ' ': {
            // The word runs up to the next plain space or the end of the span. The breaks below
            // leave the switch, not the loop, so later words are still looked at.
            const std::size_t end = span.find(' ', i + 1);
            const std::string_view word = span.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1);
            if (word.empty() || static_cast<unsigned char>(word[0]) != 0xE1)
                break;
            if (month_name(word))
                return true;
            // Month and year share one word when no plain space parts them, as in "5 მაისს2020", a
            // form spaced_dates also takes. The size test comes first because the subtraction
            // would wrap round on a shorter word.
            if (word.size() > 4 && is_ascii_digits(word.substr(word.size() - 4)) &&
                month_name(trim_trailing_span_white(word.substr(0, word.size() - 4))))
                return true;
            break;
        }
        default:
            // Continuation bytes lie below 0xC0, so marks are compared only where a character
            // begins.
            if (static_cast<unsigned char>(span[i]) >= 0xC0)
                for (std::string_view mark : date_marks)
                    if (rest.starts_with(mark))
                        return true;
        }
    }
    return false;
}

// 5.05.2020 and 2020-05-05.
void numeric_dates(std::string_view s, bool stripped, std::vector<std::string>& out)
{
    // Each separator is tried alone and must occur exactly twice, so "5.05-2020" fits none. For
    // "5.05.2020" the parts are "5", "05" and "2020".
    for (const char separator : {'.', '/', '-'}) {
        const std::size_t first = s.find(separator);
        // When there is no first separator, second takes over npos, and the one test below covers
        // both.
        const std::size_t second = first == std::string_view::npos ? first : s.find(separator, first + 1);
        if (second == std::string_view::npos || s.find(separator, second + 1) != std::string_view::npos)
            continue;
        const std::string_view p1 = s.substr(0, first);
        const std::string_view p2 = s.substr(first + 1, second - first - 1);
        const std::string_view p3 = s.substr(second + 1);
        if (p2.empty() || p2.size() > 2 || p1.empty() || !is_ascii_digit(p1[0]) || p3.empty() || !is_ascii_digit(p3[0]))
            continue;
        const auto month = ka_month_numbers().find(p2);
        if (month == ka_month_numbers().end())
            continue;
        // Day first. ka_day_words by itself would accept a day with a case ending, so the ending
        // is ruled out here.
        if (!ka_split_hyphen_suffix(p1).ending) {
            const auto day = ka_day_words(p1);
            const auto year = four_digit_year(p3);
            if (day && year)
                out.push_back("date { " + field_text("day", *day) + " " + field_text("month", month->second) + " " + field_text("year", *year) + " }");
        }
        // Year first, as in "2020-05-05". A year suffix taken from the end means that the last
        // part is the year, so this order is then skipped, as it is for "/".
        if (!stripped && separator != '/' && !ka_split_hyphen_suffix(p3).ending) {
            const auto year = four_digit_year(p1);
            const auto day = ka_day_words(p3);
            if (day && year)
                out.push_back("date { " + field_text("year", *year) + " " + field_text("month", month->second) + " " + field_text("day", *day) + " }");
        }
    }
}

// 2020 წლის 5 მაისი, 5 მაისი, 5 მაისს 2020.
void spaced_dates(std::string_view span, std::vector<std::string>& out)
{
    // Works on the span with its year suffix still in place, since the word after the year is what
    // marks the year-first form.
    const std::size_t space = span.find(' ');
    if (space == std::string_view::npos)
        return;
    const std::string_view a = span.substr(0, space);
    const std::string_view r = span.substr(space + 1);
    if (a.empty() || !is_ascii_digit(a[0]))
        return;
    const auto after_year = std::find_if(words_after_year.begin(), words_after_year.end(), [r](std::string_view w) { return r.starts_with(w); });
    if (after_year != words_after_year.end()) {
        const auto year = four_digit_year(a);
        const std::string_view rest = skip_whitespace(r.substr(after_year->size()));
        const std::size_t gap = rest.find(' ');
        // Each step needs the one before: no year or no space gives no day, and no day gives no
        // month. "2020 წლის 5 მაისი" leaves "5 მაისი", with the gap at byte 1.
        const auto day = year && gap != std::string_view::npos ? ka_day_words(rest.substr(0, gap)) : std::nullopt;
        const auto month = day ? month_name(rest.substr(gap + 1)) : std::nullopt;
        if (month)
            out.push_back("date { " + field_text("year", *year) + " " + field_text("day", *day) + " " + field_text("month", *month) + " }");
    }
    // A four-digit year ends here, as a day has at most two digits; what follows handles spans
    // that begin with a day.
    const auto day = ka_day_words(a);
    if (!day)
        return;
    // The whole remainder must be a month's name, so this form and the one with a year after the
    // month do not both fit on the same row.
    if (const auto month = month_name(r))
        out.push_back("date { " + field_text("day", *day) + " " + field_text("month", *month) + " }");
    // All rows are tried without stopping. A row that is just the front of the written month
    // leaves letters behind, which four_digit_year refuses.
    for (const KaPair& row : ka_month_names()) {
        if (!r.starts_with(row.written))
            continue;
        bool stripped = false;
        // For "5 მაისს 2020 წელს" the rest after the month is " 2020 წელს", then "2020 წელს", then
        // "2020".
        const auto year = four_digit_year(without_year_suffix(skip_whitespace(r.substr(row.written.size())), stripped));
        if (year)
            out.push_back("date { " + field_text("day", *day) + " " + field_text("month", row.words) + " " + field_text("year", *year) + " }");
    }
}

} // namespace

std::vector<std::string> ka_date_readings(std::string_view span)
{
    std::vector<std::string> out;
    if (!may_hold_date(span))
        return out;
    bool stripped = false;
    // s and span are both needed: the numeric dates and the year range use s, while the spaced
    // dates and the year words need the full ending.
    const std::string_view s = without_year_suffix(span, stripped);
    numeric_dates(s, stripped, out);
    spaced_dates(span, out);
    for (const YearWord& row : ka_year_words()) {
        // Comparing the last byte is a cheap way to pass over most rows before the full
        // comparison.
        if (span.size() <= row.written.size() || span.back() != row.written.back() || !span.ends_with(row.written))
            continue;
        const std::string_view number = trim_trailing_span_white(span.substr(0, span.size() - row.written.size()));
        // A row either demands a four-digit year or takes any cardinal of up to four digits, which
        // lets "44 BC" through with "44".
        const auto year = row.after_four_digit_year ? four_digit_year(number)
                                                    : number.size() <= 4 ? ka_cardinal_text(number) : std::nullopt;
        if (year)
            out.push_back("date { " + field_text("year", *year) + " " + field_text("era", row.words) + " }");
    }
    // A range of two four-digit years: 9 to 11 bytes.
    for (std::size_t i = 0; s.size() >= 9 && s.size() <= 11 && i < s.size(); ++i) {
        // Nine bytes are two years and a one-byte hyphen; eleven allow for a three-byte dash. In
        // "1990-2000" the hyphen is at byte 4, and the years take the endings "დან" and "მდე".
        const std::size_t length = ka_hyphen_at(s, i);
        if (length == 0)
            continue;
        const auto from = four_digit_year(s.substr(0, i));
        const auto to = four_digit_year(s.substr(i + length));
        if (from && to)
            out.push_back("date { year: \"" + ka_attach_case_suffix(*from, "დან") + " " + ka_attach_case_suffix(*to, "მდე") + "\" }");
        // Only the first hyphen counts: a second one would lie inside the right-hand part, which
        // must be four digits.
        break;
    }
    return out;
}

bool ka_is_clock_time(std::string_view text)
{
    // A missing colon gives npos, which fails the same test as a colon in the wrong place. Seconds
    // and case endings fail on the length.
    const std::size_t colon = text.find(':');
    if ((colon != 1 && colon != 2) || text.size() != colon + 3)
        return false;
    const auto hour = small_value(text.substr(0, colon));
    const auto minute = small_value(text.substr(colon + 1));
    if (!hour || !minute || text.substr(colon + 1).size() != 2 || *minute > last_minute)
        return false;
    // "24:00" passes and "24:01" does not.
    return *hour <= last_hour || (*hour == last_hour + 1 && *minute == 0);
}

std::optional<std::string> ka_hour_words(std::string_view text) { return clock_words(text, last_hour); }
std::optional<std::string> ka_minute_words(std::string_view text) { return clock_words(text, last_minute); }

std::optional<ClockTime> ka_clock_time(std::string_view text)
{
    // The ending comes off first, so that the width checks below see bare digits: "10:00-ზე" is
    // checked as "10:00".
    const StemAndEnding split = ka_split_hyphen_suffix(text);
    const std::string_view stem = split.stem;
    const std::size_t first = stem.find(':');
    if (first == std::string_view::npos)
        return std::nullopt;
    const std::size_t second = stem.find(':', first + 1);
    if (second != std::string_view::npos && stem.find(':', second + 1) != std::string_view::npos)
        return std::nullopt;
    const std::string_view hours = stem.substr(0, first);
    const std::string_view minutes = stem.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
    const std::optional<std::string_view> seconds =
        second == std::string_view::npos ? std::nullopt : std::optional<std::string_view>(stem.substr(second + 1));
    if (hours.empty() || hours.size() > 2 || minutes.size() != 2 || (seconds && seconds->size() != 2))
        return std::nullopt;
    // The ending is joined to the hour or the minutes, not to the seconds, so a time with seconds
    // may carry one only as a full hour, such as "10:00:00-ზე".
    if (seconds && split.ending && !(minutes == "00" && *seconds == "00"))
        return std::nullopt;
    // Midnight at the end of a day is "24:00"; no other time has hour 24.
    const bool end_of_day = small_value(hours) == last_hour + 1 && minutes == "00" && (!seconds || *seconds == "00");
    // ka_hour_words stops at 23, so the end of the day calls clock_words with the limit raised by
    // one.
    auto hour_words = end_of_day ? clock_words(hours, last_hour + 1) : ka_hour_words(hours);
    auto minute_words = ka_minute_words(minutes);
    if (!hour_words || !minute_words)
        return std::nullopt;
    ClockTime out;
    // Full hours have no minutes field, so the hour is the last word spoken and takes the ending;
    // otherwise the minutes take it.
    if (minutes == "00") {
        if (split.ending)
            *hour_words = ka_attach_case_suffix(*hour_words, *split.ending);
        out.fields = "hours: \"" + *hour_words + "\"";
        out.phrase = *hour_words;
    } else {
        if (split.ending)
            *minute_words = ka_attach_case_suffix(*minute_words, *split.ending);
        out.fields = "hours: \"" + *hour_words + "\" minutes: \"" + *minute_words + "\"";
        out.phrase = *hour_words + " და " + *minute_words;
    }
    // Seconds of "00" are left unsaid. "10:00:15" gives the phrase "ათი და თხუთმეტი წამი", with no
    // minutes in it.
    if (seconds && *seconds != "00") {
        const auto value = small_value(*seconds);
        if (!value)
            return std::nullopt;
        const std::string words = ka_cardinal_value_text(static_cast<std::uint64_t>(*value));
        out.fields += " seconds: \"" + words + "\"";
        out.phrase += " და " + words + " წამი";
    }
    return out;
}

// "05" and "5" both give "ხუთი"; "0", "00" and "32" give none. The ending is joined to the
// finished words.
std::optional<std::string> ka_day_words(std::string_view text)
{
    const StemAndEnding split = ka_split_hyphen_suffix(text);
    const auto value = small_value(split.stem);
    if (!value || *value < 1 || *value > last_day)
        return std::nullopt;
    std::string words = ka_cardinal_value_text(static_cast<std::uint64_t>(*value));
    if (split.ending)
        words = ka_attach_case_suffix(words, *split.ending);
    return words;
}

double ka_leading_zero_cost(std::string_view text)
{
    // Without a "^", find returns npos and substr keeps the whole text.
    text = text.substr(0, text.find('^'));
    int runs = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (!is_ascii_digit(text[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < text.size() && is_ascii_digit(text[i]))
            ++i;
        // A lone 0 is not counted, so "0.5" costs nothing, while "007.05" has two such runs and
        // costs twice leading_zero_cost.
        if (i - start >= 2 && text[start] == '0')
            ++runs;
    }
    return leading_zero_cost * runs;
}

} // namespace tavro::normaliser::ka
