/*
 * Tries a span as each written form of a date in turn and collects every reading that fits, with
 * its penalty. nl_date_trigger is the cheap test the dispatcher runs first; nl_read_date then
 * splits the text at separators, spaces, era suffixes and dashes. The forms do not exclude each
 * other, so one text may leave with several readings. Only the ISO form yields a date field; the
 * others become name fields of finished words. Nothing is kept between calls.
 */
#include "lang/nl/date.h"

#include "lang/common/one_space.h"
#include "lang/nl/cardinal.h"
#include "lang/nl/fields.h"
#include "lang/nl/numeric.h"
#include "lang/nl/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

namespace tavro::normaliser::nl {
namespace {

// 4 to 6 digits, the first 1-9.
bool year_digits(std::string_view text)
{
    // The length is tested first, so text[0] exists when it is read.
    return text.size() >= 4 && text.size() <= 6 && is_ascii_digits(text) && text[0] != '0';
}

// A day of one or two digits (one leading zero dropped first, an optional
// "+" before them), read as a cardinal.
std::optional<std::string> day_words(std::string_view text)
{
    // "05" becomes "5"; "0" becomes empty and "00" becomes "0", and the next test refuses both.
    if (text.starts_with('0'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 2 || text[0] == '0')
        return std::nullopt;
    const Readings readings = nl_small_cardinal_readings(text, 2);
    if (readings.empty())
        return std::nullopt;
    // Only the first wording of the day is used, so the number of date readings depends on the
    // year alone.
    return readings.front().text;
}

void push_name(std::vector<DateReading>& out, const std::string& words, double penalty)
{
    out.push_back({nl_name_field(words), penalty});
}

} // namespace

bool nl_date_trigger(std::string_view text)
{
    // find_first_of takes a set of characters: one "C" or one "/" anywhere is enough. A needless
    // yes costs only a call of nl_read_date, but a wrong no loses the date.
    if (text.find_first_of("-./CD") != std::string_view::npos || text.find("\u2013") != std::string_view::npos ||
        text.find("\u2014") != std::string_view::npos || text.ends_with('s'))
        return true;
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return false;
    if (text.substr(0, space) == "jaren")
        return true;
    std::string_view second = text.substr(space + 1);
    second = second.substr(0, second.find(' '));
    // nl_parse_month also takes numbers, so without this test "5 5" would pass as the fifth of
    // May. An empty second word, from two spaces in a row, is refused as well.
    const bool digits_only = second.empty() || is_ascii_digits(second);
    return !digits_only && nl_parse_month(second).has_value();
}

// Takes 1 to 12 with or without a leading zero, the full name, or an abbreviation with or without
// its full stop, and always answers with the full name. "0", "00" and "13" give none.
std::optional<std::string_view> nl_parse_month(std::string_view text)
{
    if (text.size() == 1) {
        if (text[0] >= '1' && text[0] <= '9')
            return nl_month_name(static_cast<unsigned>(text[0] - '0'));
        return std::nullopt;
    }
    if (text.size() == 2 && is_ascii_digits(text)) {
        const auto month = static_cast<unsigned>(*digits_value(text));
        if (month >= 1 && month <= 12)
            return nl_month_name(month);
        return std::nullopt;
    }
    for (unsigned month = 1; month <= 12; ++month)
        if (text == nl_month_name(month))
            return nl_month_name(month);
    // The stop goes only after the full names have been compared, so it matters to the
    // abbreviation lookup alone.
    if (text.ends_with('.'))
        text.remove_suffix(1);
    if (const TsvRow* row = find_row(nl_month_abbreviations(), text))
        return std::string_view((*row)[1]);
    return std::nullopt;
}

// Limits the length, not the calendar: "45" is spelled too, so a caller that needs a real day must
// check the range itself.
std::optional<std::string> nl_read_day(std::string_view text)
{
    if (text.starts_with('0'))
        text.remove_prefix(1);
    if (text.empty() || text.size() > 2 || text[0] == '0' || !is_ascii_digits(text))
        return std::nullopt;
    return nl_spell_cardinal(text);
}

Readings nl_read_year(std::string_view text)
{
    if (!year_digits(text))
        return {};
    return nl_numeric_readings(text);
}

std::vector<DateReading> nl_read_date(std::string_view text)
{
    std::vector<DateReading> out;
    // Any of the three separators splits, so they may be mixed: "15-03/2020" gives the same pieces
    // as "15-03-2020".
    const std::vector<std::string_view> pieces = split_at_any(text, "/.-");
    if (pieces.size() == 3) {
        const auto day = day_words(pieces[0]);
        const auto month = nl_parse_month(pieces[1]);
        if (day && month && year_digits(pieces[2]))
            for (const Reading& year : nl_numeric_readings(pieces[2]))
                push_name(out, *day + " " + std::string(*month) + " " + year.text, year.penalty + 0.95);
    }
    // An ISO date also has three pieces, but the branch above refuses it because day_words takes
    // no four-digit day. No constant is added to the year's penalty here, unlike in the other
    // forms.
    if (text.size() == 10 && text[4] == '-' && text[7] == '-' && pieces.size() >= 3 && pieces[0].size() == 4 &&
        pieces[1].size() == 2 && pieces[2].size() == 2) {
        const auto month = nl_parse_month(pieces[1]);
        const auto day = nl_read_day(pieces[2]);
        // nl_read_day lets "32" through, so the value is compared with 1 to 31 here.
        const auto day_value = digits_value(pieces[2]);
        if (month && day && day_value && *day_value >= 1 && *day_value <= 31)
            for (const Reading& year : nl_read_year(pieces[0]))
                out.push_back({nl_date_field(*day, *month, year.text), year.penalty});
    }
    const std::vector<std::string_view> words = split_at_any(text, " ");
    if (words.size() == 2 || words.size() == 3) {
        const auto day = day_words(words[0]);
        // A month between spaces must be a word; "5 5 2020" is not read as a date here.
        const auto month = is_ascii_digits(words[1]) ? std::nullopt : nl_parse_month(words[1]);
        if (day && month) {
            const std::string day_month = *day + " " + std::string(*month);
            if (words.size() == 2)
                push_name(out, day_month, 0.96);
            else if (year_digits(words[2]))
                for (const Reading& year : nl_numeric_readings(words[2]))
                    push_name(out, day_month + " " + year.text, year.penalty + 0.96);
        }
    }
    if (const TsvRow* decade = find_row(nl_decade_words(), text))
        push_name(out, "jaren " + (*decade)[1], 0.97);
    // "jaren " is six bytes, so rest is never empty. "jaren '80" and "jaren 80" both look up "80".
    if (text.size() > 6 && text.starts_with("jaren ")) {
        std::string_view rest = text.substr(6);
        if (rest.starts_with('\''))
            rest.remove_prefix(1);
        if (const TsvRow* row = find_row(nl_jaren_words(), rest))
            push_name(out, "jaren " + (*row)[1], 0.97);
    }
    for (const TsvRow& era : nl_era_suffixes()) {
        if (!text.ends_with(era[0]))
            continue;
        std::string_view year = text.substr(0, text.size() - era[0].size());
        year = drop_one_trailing_space(year);
        // The year before an era need not have four digits, so "500 v.Chr." is read where
        // year_digits would refuse "500".
        for (const Reading& r : nl_numeric_readings(year))
            push_name(out, r.text + " " + era[1], r.penalty + 0.98);
    }
    for (const auto& [left, right] : dash_splits(text)) {
        if (left.size() < 4 || left.size() > 6 || !is_ascii_digits(left) || text[0] == '0')
            continue;
        if (!year_digits(right))
            continue;
        // Every wording of the first year is paired with every wording of the second: two and two
        // give four readings, each costing both penalties plus 0.98.
        for (const Reading& l : nl_numeric_readings(left))
            for (const Reading& r : nl_numeric_readings(right))
                push_name(out, l.text + " tot " + r.text, l.penalty + 0.98 + r.penalty);
    }
    return out;
}

} // namespace tavro::normaliser::nl
