// Dates: day, month and year in digits ("05/01/2020", "2020-01-05"), with
// a written month ("5 जानेवारी, 2020"), years with an era before or after
// them, decades ("1990s", "१९९०चे दशक") and ranges of years.

#include "lang/mr/readers.h"
#include "lang/common/code_points.h"
#include "lang/common/field_text.h"
#include "lang/common/one_space.h"
#include "lang/common/trim_ascii_white.h"
#include "lang/mr/tables.h"
#include "text/split.h"
#include "text/whitespace.h"

#include <array>

namespace tavro::normaliser::mr {
namespace {

// Turns a whole span into date candidates. mr_tag_date tries one written form after another on the
// same text and does not stop at a match, so a span can yield several candidates, each with the
// weight of its form. The helpers before it check one part at a time and return nothing on a
// misfit, which drops that form. Years come back as lists of readings, and a reading's score is
// added to the weight. Forms are cut from the ends and separators of the text, not searched for
// inside it, so the span must hold the date and nothing else.
constexpr std::int64_t numeric_date_weight = 1099000;
constexpr std::int64_t written_date_weight = 1097000;
constexpr std::int64_t month_year_weight = 900000;
constexpr std::int64_t era_year_weight = 1095000;
constexpr std::int64_t decade_weight = 1090000;
constexpr std::int64_t year_range_weight = 1095000;

struct DecadeSuffix {
    std::string_view written;
    std::string_view spoken;
};
// The spoken part is glued to the year's words without a space. "1990's" also ends in "s", but
// that leaves "1990'", which fails the later test for a final zero, so just the first row fits it.
constexpr std::array<DecadeSuffix, 6> decade_suffixes{{
    {"'s", "चे दशक"},
    {"s", "चे दशक"},
    {" चे दशक", "चे दशक"},
    {"चे दशक", "चे दशक"},
    {" च्या दशकात", "च्या दशकात"},
    {"च्या दशकात", "च्या दशकात"},
}};

// The range is 1 to 31 whatever the month; "0" and "32" give nothing.
std::optional<std::string_view> day_word(std::string_view text)
{
    const auto value = mr_one_or_two_digits(text);
    if (!value || *value < 1 || *value > 31)
        return std::nullopt;
    return mr_number_word(*value);
}

std::optional<std::string_view> month_number_word(std::string_view text)
{
    const auto value = mr_one_or_two_digits(text);
    if (!value || *value < 1 || *value > 12)
        return std::nullopt;
    const auto& rows = mr_month_names().rows();
    // The table has to list the months in calendar order: "05" gives 5 and takes rows[4].
    return rows[*value - 1][1];
}

std::optional<std::string_view> month_name_word(std::string_view text)
{
    // An abbreviation yields the word its table gives, a full name yields itself. The match is
    // exact, so callers that allow a comma after the month strip it first.
    if (const auto name = mr_month_abbreviations().find(text))
        return name;
    for (const TsvRow& row : mr_month_names().rows())
        if (row[1] == text)
            return std::string_view(row[1]);
    return std::nullopt;
}

bool is_year_head(char32_t c)
{
    return c == U'1' || c == U'2' || c == U'१' || c == U'२';
}

// Four digits led by 1 or 2, in either script.
NumberReadings year_readings(std::string_view text)
{
    NumberReadings out;
    // Length is counted in characters because a Devanagari digit takes three bytes: "२०२०" has 12
    // bytes but four characters. The list ends up with one reading or none, and an empty one makes
    // the caller's loop push nothing. Characters after the first are left for mr_spell_number_text
    // to judge.
    const std::u32string chars = code_point_string(text);
    if (chars.size() == 4 && is_year_head(chars[0]))
        if (auto reading = mr_spell_number_text(text))
            out.push_back(std::move(*reading));
    return out;
}

// One to four digits, no leading zero.
NumberReadings era_year_readings(std::string_view text)
{
    NumberReadings out;
    const std::u32string chars = code_point_string(text);
    // Wider than year_readings: short years such as "57" or "350" pass, and the first digit may be
    // anything but zero.
    if (!chars.empty() && chars.size() <= 4 && !mr_is_zero_digit(chars[0]))
        if (auto reading = mr_spell_number_text(text))
            out.push_back(std::move(*reading));
    return out;
}

// Returns views into text, so they last no longer than it does. Byte offsets are rebuilt by adding
// up the UTF-8 length of each character. Runs of whitespace give no empty words, and an empty text
// gives an empty list.
std::vector<std::string_view> words_of(std::string_view text)
{
    std::vector<std::string_view> words;
    const std::u32string chars = code_point_string(text);
    std::size_t byte = 0;
    std::size_t start = std::string_view::npos;
    for (const char32_t c : chars) {
        const std::size_t length = utf8_length(c);
        if (is_whitespace(c)) {
            if (start != std::string_view::npos)
                words.push_back(text.substr(start, byte - start));
            start = std::string_view::npos;
        } else if (start == std::string_view::npos) {
            start = byte;
        }
        byte += length;
    }
    if (start != std::string_view::npos)
        words.push_back(text.substr(start));
    return words;
}

std::string_view without_trailing_commas(std::string_view text)
{
    while (text.ends_with(','))
        text.remove_suffix(1);
    return text;
}

// The fields are built only when text is wanted.
template <class Build>
void push_date_with(Candidates& out, std::uint32_t end, std::int64_t weight, Build&& fields)
{
    mr_push(out, end, weight, kind::date, [&] { return "date { " + fields() + " }"; });
}

} // namespace

void mr_tag_date(std::string_view text, std::uint32_t end, Candidates& out)
{
    // "2020-01-05" is cut at its first two dashes into year, month and day. A third dash would
    // stay in the day part and fail there.
    if (const auto iso = split_first(text, "-")) {
        if (const auto rest = split_first(iso->after, "-")) {
            const auto month = month_number_word(rest->before);
            const auto day = day_word(rest->after);
            if (month && day)
                for (const NumberReading& year : year_readings(iso->before))
                    push_date_with(out, end, numeric_date_weight + year.score, [&] {
                        return field_text("year", year.text) + ' ' + field_text("month", *month) + ' ' +
                               field_text("day", *day);
                    });
        }
    }
    // Day comes first: "05/01/2020" is the fifth of January. Both cuts use the same separator, so
    // "05/01-2020" does not fit. With "-" this cannot overlap the form above, because one wants
    // four digits in front and the other at most two.
    for (const std::string_view separator : {"-", "/", "."}) {
        const auto first = split_first(text, separator);
        const auto second = first ? split_first(first->after, separator) : std::nullopt;
        if (!second)
            continue;
        const auto day = day_word(first->before);
        const auto month = month_number_word(second->before);
        if (day && month)
            for (const NumberReading& year : year_readings(second->after))
                push_date_with(out, end, numeric_date_weight + year.score, [&] {
                    return field_text("day", *day) + ' ' + field_text("month", *month) + ' ' +
                           field_text("year", year.text);
                });
    }
    // Day and month without a year, at the bare weight since there is no year score to add. A full
    // date fails here because its second part still contains a dash.
    if (const auto pair = split_first(text, "-")) {
        const auto day = day_word(pair->before);
        const auto month = month_number_word(pair->after);
        if (day && month)
            push_date_with(out, end, numeric_date_weight,
                           [&] { return field_text("day", *day) + ' ' + field_text("month", *month); });
    }

    std::optional<std::string_view> era;
    std::string_view stem = text;
    // The first row that ends the text wins, so where one written era is the tail of another, the
    // order of the rows decides. With no era the stem stays the whole text.
    for (const TsvRow& row : mr_eras().rows()) {
        if (!text.ends_with(row[0]))
            continue;
        era = row[1];
        stem = text.substr(0, text.size() - row[0].size());
        stem = drop_one_trailing_space(stem);
        break;
    }
    const auto era_part = [&] { return era ? ' ' + field_text("era", *era) : std::string(); };
    const std::vector<std::string_view> words = words_of(stem);
    // "5 जानेवारी, 2020" gives three words; the comma comes off the second, and the weight is
    // 1097000 plus the score of 2020. An era found above is added after the year.
    if (words.size() == 3) {
        const auto day = day_word(words[0]);
        const auto month = month_name_word(without_trailing_commas(words[1]));
        if (day && month)
            for (const NumberReading& year : year_readings(words[2]))
                push_date_with(out, end, written_date_weight + year.score, [&] {
                    return field_text("day", *day) + ' ' + field_text("month", *month) + ' ' +
                           field_text("year", year.text) + era_part();
                });
    }
    // An era needs a year beside it, so one at the end rules this form out. No comma is stripped
    // from the month here.
    if (words.size() == 2 && !era) {
        const auto day = day_word(words[0]);
        const auto month = month_name_word(words[1]);
        if (day && month)
            push_date_with(out, end, numeric_date_weight,
                           [&] { return field_text("day", *day) + ' ' + field_text("month", *month); });
    }
    // Cannot clash with the other two-word form: the first word must be a month name here and a
    // day number there. This form has the lowest weight of the dates, and an era may follow.
    if (words.size() == 2) {
        if (const auto month = month_name_word(without_trailing_commas(words[0])))
            for (const NumberReading& year : year_readings(words[1]))
                push_date_with(out, end, month_year_weight + year.score, [&] {
                    return field_text("month", *month) + ' ' + field_text("year", year.text) + era_part();
                });
    }
    // A bare year with its era. Unlike the search above, this tries each row that ends the text,
    // and the year may have one to four digits. Trimming makes the space between them optional.
    for (const TsvRow& row : mr_eras().rows()) {
        if (!text.ends_with(row[0]))
            continue;
        for (const NumberReading& year : era_year_readings(trim_ascii_white(text.substr(0, text.size() - row[0].size()))))
            push_date_with(out, end, era_year_weight + year.score,
                           [&] { return field_text("year", year.text) + ' ' + field_text("era", row[1]); });
    }
    // With the era written first, the fields keep that order and preserve_order: true is added to
    // them.
    for (const TsvRow& row : mr_eras().rows()) {
        if (!text.starts_with(row[0]))
            continue;
        for (const NumberReading& year : era_year_readings(trim_ascii_white(text.substr(row[0].size()))))
            push_date_with(out, end, era_year_weight + year.score, [&] {
                return field_text("era", row[1]) + ' ' + field_text("year", year.text) + " preserve_order: true";
            });
    }
    for (const DecadeSuffix& suffix : decade_suffixes) {
        // The text must be longer than the suffix, so at least one byte is left and the apostrophe
        // below can be taken off.
        if (!text.ends_with(suffix.written) || text.size() <= suffix.written.size())
            continue;
        std::string_view decade = text.substr(0, text.size() - suffix.written.size());
        // In "'90s" the "s" comes off the end and the apostrophe off the front, which leaves "90".
        if (text.starts_with('\''))
            decade.remove_prefix(1);
        decade = trim_ascii_white(decade);
        if (decade.empty() || !(decade.ends_with("0") || decade.ends_with("०")))
            continue;
        // Two characters are read as a plain number, four as a year led by 1 or 2. Other lengths
        // leave the list empty and nothing is pushed.
        const std::size_t length = code_point_string(decade).size();
        NumberReadings readings;
        if (length == 2) {
            if (auto reading = mr_spell_number_text(decade))
                readings.push_back(std::move(*reading));
        } else if (length == 4) {
            readings = year_readings(decade);
        }
        for (const NumberReading& year : readings)
            push_date_with(out, end, decade_weight + year.score,
                           [&] { return field_text("year", year.text + std::string(suffix.spoken)); });
    }
    // "1990-1995" needs a four-digit year on both sides, so it cannot be taken for a day and
    // month. Both scores are added to 1095000, and the two readings are joined by "ते".
    for (const std::string_view separator : {"\u2013", "-"}) {
        const auto range = split_first(text, separator);
        if (!range)
            continue;
        const std::string_view right = trim_ascii_white(range->after);
        for (const NumberReading& from : year_readings(trim_ascii_white(range->before)))
            for (const NumberReading& to : year_readings(right))
                push_date_with(out, end, year_range_weight + from.score + to.score,
                               [&] { return field_text("year", from.text + " ते " + to.text); });
    }
}

} // namespace tavro::normaliser::mr
