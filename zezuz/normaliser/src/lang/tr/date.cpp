// Dates with a month name, numeric and ISO dates, eras, decades and year
// ranges.

#include "lang/tr/classes.h"
#include "lang/common/one_space.h"
#include "lang/tr/number_words.h"
#include "lang/tr/tables.h"
#include "text/ascii_chars.h"

#include <array>
#include <vector>
#include <algorithm>

namespace tavro::normaliser::tr {
namespace {

bool is_day(std::string_view text)
{
    const auto value = small_number(text, 2);
    return value && *value >= 1 && *value <= 39;
}

std::optional<unsigned> month_number(std::string_view text)
{
    // month_of indexes the month table with this number less one, so 0 and anything over 12 must
    // be turned away here.
    const auto value = small_number(text, 2);
    if (value && *value >= 1 && *value <= 12)
        return value;
    return std::nullopt;
}

bool is_year(std::string_view text)
{
    // At most four plain digits, so a grouped number is no year. The tr_is_cardinal test is what
    // lets callers ask for the year's words, or add a suffix to them, without checking the result.
    return text.size() <= 4 && is_ascii_digits(text) && tr_is_cardinal(text);
}

std::optional<std::string_view> month_name(std::string_view text)
{
    // Full name, written form and abbreviation, with or without a final dot, all lead to the row's
    // spoken form, which is a view into the table and not into text.
    for (const WordRow& row : tr_month_rows()) {
        const std::string_view abbreviation = row.minor;
        if (text == row.spoken || text == row.written || text == abbreviation ||
            (text.ends_with(".") && text.substr(0, text.size() - 1) == abbreviation))
            return row.spoken;
    }
    return std::nullopt;
}

std::string_view month_of(unsigned number)
{
    return tr_month_rows()[number - 1].spoken;
}

// A day's words by its value: "05" is "beş".
std::string day_words(std::string_view day)
{
    // Dereferences without a check, so day must have passed is_day first.
    return tr_cardinal_words_of(*small_number(day, 2));
}

// The parts of text between separators, at most four.
std::size_t split(std::string_view text, std::string_view separators, std::array<std::string_view, 4>& parts)
{
    std::size_t count = 0;
    for (std::size_t from = 0;;) {
        const std::size_t at = text.find_first_of(separators, from);
        // A fifth part is not stored but makes the result 5, so a text with too many separators
        // fails a test for 3 instead of passing as its first parts. Two separators in a row give
        // an empty part between them.
        if (count == parts.size())
            return count + 1;
        parts[count++] = text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (at == std::string_view::npos)
            return count;
        from = at + 1;
    }
}

} // namespace

void tr_date_readings(std::string_view text, Readings& out)
{
    // Shared by the splits below, and entries past the returned count keep what an earlier split
    // left there, so the count must be tested before a part is read. The readings refer to it too
    // and must be written before the next split.
    std::array<std::string_view, 4> parts;
    // "12.05.2023'te": the case suffix on the year spoken.
    for (const std::string_view mark : {std::string_view("'"), std::string_view("\u2019")}) {
        const std::size_t at = text.find(mark);
        if (at == std::string_view::npos || !tr_is_case_suffix(text.substr(at + mark.size())))
            continue;
        const std::string_view suffix = text.substr(at + mark.size());
        // Only day, month, year is taken here. "12.05.2023'te" has the suffix "te" cut off first,
        // then splits into "12", "05" and "2023", and the suffix is joined to the last word of the
        // year.
        if (split(text.substr(0, at), "-./", parts) == 3 && is_day(parts[0]) && is_year(parts[2]))
            if (const auto month = month_number(parts[1]))
                out.add([&] {
                    return day_words(parts[0]) + " " + std::string(month_of(*month)) + " " +
                           tr_cardinal_with_suffix(parts[2], suffix);
                });
    }
    const std::size_t spaced = split(text, " ", parts);
    // The year is optional after a month name, but a third part that is not a year gives no
    // reading at all, not one that drops it.
    if ((spaced == 2 || spaced == 3) && is_day(parts[0])) {
        if (const auto month = month_name(parts[1])) {
            if (spaced == 2)
                out.add([&] { return day_words(parts[0]) + " " + std::string(*month); });
            else if (is_year(parts[2]))
                out.add([&] { return day_words(parts[0]) + " " + std::string(*month) + " " + words(parts[2]); });
        }
    }
    if (spaced == 2) {
        // The era may stand on either side of the year; both orders are spoken with the era first.
        if (const auto era = tr_lookup(tr_era_rows(), parts[0]); era && is_year(parts[1]))
            out.add([&] { return std::string(*era) + " " + words(parts[1]); });
        if (const auto era = tr_lookup(tr_era_rows(), parts[1]); era && is_year(parts[0]))
            out.add([&] { return std::string(*era) + " " + words(parts[0]); });
    }
    // The three separators are equal and may be mixed, so "12.05-2023" splits the same way as
    // "12.05.2023".
    const std::size_t numeric = split(text, "-./", parts);
    if (numeric == 3 && is_day(parts[0]) && is_year(parts[2]))
        if (const auto month = month_number(parts[1]))
            out.add([&] { return day_words(parts[0]) + " " + std::string(month_of(*month)) + " " + words(parts[2]); });
    // Year first needs four characters in the first part and exactly two hyphens, which keeps it
    // apart from "12-05-2023". It is written as token text so that its fields stay in year, month,
    // day order.
    if (numeric >= 3 && std::count(text.begin(), text.end(), '-') == 2 && parts[0].size() == 4 && is_year(parts[0]) &&
        is_day(parts[2]))
        if (const auto month = month_number(parts[1]))
            out.add_token_text([&] {
                return "date { year: \"" + words(parts[0]) + "\" month: \"" + std::string(month_of(*month)) +
                       "\" day: \"" + day_words(parts[2]) + "\" }";
            });
    // A final dot, and one space before it, may be the end of a sentence: "04.02." is read like
    // "04.02".
    std::string_view bare = text;
    if (bare.ends_with(".")) {
        bare.remove_suffix(1);
        bare = drop_one_trailing_space(bare);
    }
    // Cuts at the first dot only. In "04.02.23" the month part is then "02.23", which is not two
    // characters long, so longer forms give no reading here.
    if (const std::size_t dot = bare.find('.'); dot != std::string_view::npos) {
        const std::string_view day = bare.substr(0, dot), month = bare.substr(dot + 1);
        // A day and month alone write the month with two digits ("04.02");
        // "4.2" is a version or a section.
        const auto number = month.size() == 2 ? month_number(month) : std::nullopt;
        if (is_day(day) && number)
            out.add([&] { return day_words(day) + " " + std::string(month_of(*number)); });
    }
    // The test for a final "s" spares most texts the lookup, but it also means that a decade row
    // with another ending would never be found.
    if (const auto decade = text.ends_with("s") ? tr_lookup(tr_decade_rows(), text) : nullptr)
        out.add([&] { return std::string(*decade); });
    for_each_dash(text, [&](std::string_view left, std::string_view right) {
        // is_year takes shorter numbers too, so the sizes are tested as well: "1990-1995" is a
        // range of years, while "10-20" is left to other classes.
        if (left.size() == 4 && right.size() == 4 && is_year(left) && is_year(right))
            out.add([&] { return words(left) + " ila " + words(right); });
    });
}

} // namespace tavro::normaliser::tr
