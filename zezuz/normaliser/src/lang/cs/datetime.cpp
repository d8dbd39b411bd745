/*
 * Turns written Czech dates and clock times into words by trying one notation after another until
 * one fits. cs_date_reading and cs_clock_reading each take a whole token, with cs_iso_date_token
 * beside them for year-first dates. Smaller helpers check a field's digits and range before the
 * word tables are consulted. A notation that does not fit returns none and the next is tried, so
 * the order of the attempts decides how ambiguous text is read.
 */
#include "lang/cs/datetime.h"

#include "lang/common/code_points.h"
#include "lang/common/one_space.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/numbers.h"
#include "lang/cs/tables.h"
#include "text/split.h"
#include "text/utf8.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::cs {
namespace {

// A value of 1 or 2 ASCII digits within [low, high].
std::optional<unsigned> small_number(std::string_view text, unsigned low, unsigned high)
{
    if (text.empty() || text.size() > 2 || !all_ascii_digits(text))
        return std::nullopt;
    unsigned value = 0;
    for (char c : text)
        value = value * 10 + static_cast<unsigned>(c - '0');
    if (value < low || value > high)
        return std::nullopt;
    return value;
}

// The byte length of the longest accepted month form, its full stop included.
std::size_t longest_month_form()
{
    // Worked out on the first call and kept; the extra byte is for the full stop that
    // month_of_form may strip.
    static const std::size_t longest = [] {
        std::size_t out = 0;
        for (const auto& [form, month] : cs_month_forms())
            out = std::max(out, form.size() + 1);
        return out;
    }();
    return longest;
}

std::optional<unsigned> month_of_form(std::string_view form)
{
    const auto& forms = cs_month_forms();
    if (const auto found = forms.find(std::string(form)); found != forms.end())
        return found->second;
    // A three-letter form also stands with a final full stop.
    if (form.ends_with('.')) {
        form.remove_suffix(1);
        // The length is counted in characters, not bytes, since a form such as "říj" takes more
        // than three bytes.
        if (const auto found = forms.find(std::string(form));
             found != forms.end() && code_point_count(form) == 3)
            return found->second;
    }
    return std::nullopt;
}

std::string day_month(unsigned day, unsigned month)
{
    // Both numbers go into the tables unchecked; callers pass values that small_number has held to
    // 1-31 and 1-12.
    return cs_day_ordinals()[day] + " " + cs_month_genitives()[month];
}

std::optional<std::string> numeric_dotted_date(std::string_view token)
{
    const std::size_t first = token.find('.');
    const std::size_t second = first == std::string_view::npos ? first : token.find('.', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto day = small_number(token.substr(0, first), 1, 31);
    std::string_view month_text = drop_one_leading_space(token.substr(first + 1, second - first - 1));
    // With nothing after the second full stop, a space before it is let through, as in "24. 12 .";
    // ahead of a year the same space makes small_number refuse the month.
    if (second + 1 == token.size())
        month_text = drop_one_trailing_space(month_text);
    const auto month = small_number(month_text, 1, 12);
    if (!day || !month)
        return std::nullopt;
    const std::string_view rest = drop_one_leading_space(token.substr(second + 1));
    if (rest.empty())
        return day_month(*day, *month);
    // The year has no range of its own: whatever cs_signed_cardinal reads is taken.
    const auto year = cs_signed_cardinal(rest);
    if (!year)
        return std::nullopt;
    return day_month(*day, *month) + " " + *year;
}

std::optional<std::string> slashed_date(std::string_view token)
{
    if (std::count(token.begin(), token.end(), '/') < 2 || token.find(' ') != std::string_view::npos)
        return std::nullopt;
    const std::vector<std::string_view> parts = split_all(token, '/');
    if (parts.size() < 3)
        return std::nullopt;
    // The 2 counts the slashes: "24/12/2024" gives 2 + 2 + 2 = 6. The year is cut from the token
    // and not taken from parts, so a further slash stays in it for cs_signed_cardinal to judge.
    const std::size_t year_start = parts[0].size() + parts[1].size() + 2;
    const auto day = small_number(parts[0], 1, 31);
    const auto month = small_number(parts[1], 1, 12);
    const auto year = day && month ? cs_signed_cardinal(token.substr(year_start)) : std::nullopt;
    if (!year)
        return std::nullopt;
    return day_month(*day, *month) + " " + *year;
}

// One or two digits, a colon, one or two digits.
bool starts_with_hour_and_minutes(std::string_view text)
{
    const auto digits_at = [text](std::size_t at) {
        std::size_t count = 0;
        while (at + count < text.size() && count < 2 && is_ascii_digit(text[at + count]))
            ++count;
        return count;
    };
    const std::size_t hour = digits_at(0);
    // "123:45" fails: two digits are counted and a "3" stands where the colon must be. The size
    // test keeps text[hour] in range.
    return hour > 0 && hour < text.size() && text[hour] == ':' && digits_at(hour + 1) > 0;
}

std::optional<std::string> clock_plus_zone_offset(std::string_view after)
{
    after = drop_one_leading_space(after);
    std::string sign;
    if (after.starts_with('+')) {
        sign = "plus";
        after.remove_prefix(1);
    } else if (const auto rest = after_minus(after)) {
        sign = "mínus";
        after = *rest;
    } else {
        return std::nullopt;
    }
    // At most three bytes and no leading zero: "+2" is read, "+02" and "+0" are refused.
    if (after.empty() || after.size() > 3 || after[0] == '0')
        return std::nullopt;
    const auto words = cs_signed_cardinal(after);
    if (!words)
        return std::nullopt;
    return sign + " " + *words;
}

} // namespace

std::optional<std::string> cs_text_date(std::string_view text, bool year_required)
{
    const std::size_t point = text.find('.');
    // Also turns away a text without a full stop, as npos is neither 1 nor 2.
    if (point != 1 && point != 2)
        return std::nullopt;
    const auto day = small_number(text.substr(0, point), 1, 31);
    if (!day)
        return std::nullopt;
    const std::string_view rest = drop_one_leading_space(text.substr(point + 1));
    if (rest.empty() || is_ascii_digit(rest[0]))
        return std::nullopt;
    // Prefixes from the longest that can be a month form, each ending at a
    // character boundary.
    for (std::size_t length = std::min(rest.size(), longest_month_form()); length > 0; --length) {
        if (length < rest.size() && is_continuation_byte(rest[length]))
            continue;
        const auto month = month_of_form(rest.substr(0, length));
        if (!month)
            continue;
        std::string_view remainder = rest.substr(length);
        const std::string words = day_month(*day, *month);
        if (remainder.empty()) {
            // When a year is needed, a month that uses up the text does not end the search:
            // shorter prefixes are tried, as they are when the remainder reads as no year.
            if (year_required)
                continue;
            return words;
        }
        // One comma and then one space may part month and year, so "24. prosince, 2024" leaves
        // "2024".
        if (remainder.starts_with(','))
            remainder.remove_prefix(1);
        if (const auto year = cs_signed_cardinal(drop_one_leading_space(remainder)))
            return words + " " + *year;
    }
    return std::nullopt;
}

std::optional<std::string> cs_date_reading(std::string_view token)
{
    static const WordPairs no_pairs;
    // Every era ends in one of these bytes.
    const bool may_end_with_era = !token.empty() && std::string_view(".CDElr").find(token.back()) != std::string_view::npos;
    // With a last byte outside that list the era table is not walked at all, so an era added to
    // cs_eras with a new last byte needs that byte there too.
    for (const auto& [written, spoken] : may_end_with_era ? cs_eras() : no_pairs) {
        if (!token.ends_with(written))
            continue;
        const std::string_view prefix = drop_one_trailing_space(token.substr(0, token.size() - written.size()));
        // The text before the era is tried as a bare year, then as a day, month name and year; a
        // day and month alone cannot carry an era.
        if (auto year = cs_signed_cardinal(prefix))
            return *year + " " + spoken;
        if (auto date = cs_text_date(prefix, true))
            return *date + " " + spoken;
    }
    // The month-name form refuses "24.12.2024" at the digit after the first full stop, which
    // leaves it to the dotted form. The range comes last, with cs_signed_cardinal passed for both
    // ends.
    if (auto date = cs_text_date(token, false))
        return date;
    if (auto date = numeric_dotted_date(token))
        return date;
    if (auto date = slashed_date(token))
        return date;
    return first_range_reading(token, cs_signed_cardinal, cs_signed_cardinal);
}

std::optional<IsoDate> cs_iso_date_token(std::string_view token)
{
    // Month and day are the last five characters ("MM-DD"), so the year
    // ends six before the end.
    if (token.size() < 6)
        return std::nullopt;
    // "2024-12-24" has ten bytes, so i is 4: token[4] is the first separator and rest is "12-24".
    // The size check above makes rest five bytes long, which keeps rest[2] and substr(3) in range.
    const std::size_t i = token.size() - 6;
    const std::string_view rest = token.substr(i + 1);
    if ((token[i] != '-' && token[i] != '.') || (rest[2] != '-' && rest[2] != '.') ||
        !all_ascii_digits(rest.substr(0, 2)) || !all_ascii_digits(rest.substr(3)))
        return std::nullopt;
    const auto month = small_number(rest.substr(0, 2), 1, 12);
    const auto day = small_number(rest.substr(3), 1, 31);
    if (!month || !day)
        return std::nullopt;
    auto year = cs_signed_cardinal(token.substr(0, i));
    if (!year)
        return std::nullopt;
    return IsoDate{std::move(*year), cs_month_genitives()[*month], cs_day_ordinals()[*day]};
}

bool cs_is_clock_field(std::string_view text)
{
    return small_number(text, 0, 59).has_value();
}

bool cs_is_clock_time(std::string_view text)
{
    // Just these two spellings are turned away, the ones cs_clock_words reads as "půlnoc";
    // "0:00:00" passes.
    if (text == "0:00" || text == "00:00")
        return false;
    const std::vector<std::string_view> parts = split_all(text, ':');
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    if (!small_number(parts[0], 0, 23) || !small_number(parts[1], 0, 59))
        return false;
    return parts.size() == 2 || cs_is_clock_field(parts[2]);
}

std::optional<std::string> cs_clock_field_words(std::string_view field, bool is_hour)
{
    const auto value = small_number(field, 0, is_hour ? 23 : 59);
    if (!value)
        return std::nullopt;
    // A leading zero is spoken in minutes and seconds but not in hours: minute "05" gives "nula"
    // and the words of 5, hour "05" those words alone.
    if (!is_hour && field.size() == 2 && field[0] == '0')
        return "nula " + cs_below_thousand_words(*value, *value == 2);
    // Reached by "2" in any field and by hour "02"; minute "02" has already returned above.
    if (*value == 2)
        return "dvě";
    return cs_below_thousand_words(*value, false);
}

std::optional<std::string> cs_clock_words(std::string_view text)
{
    const std::vector<std::string_view> parts = split_all(text, ':');
    if (parts.size() != 2 && parts.size() != 3)
        return std::nullopt;
    auto words = cs_clock_field_words(parts[0], true);
    const auto minutes = cs_clock_field_words(parts[1], false);
    // Absent seconds stand as an empty string, so the test below fails for a bad field and not for
    // a missing one.
    const auto seconds = parts.size() == 3 ? cs_clock_field_words(parts[2], false) : std::optional<std::string>("");
    if (!words || !minutes || !seconds)
        return std::nullopt;
    if (text == "0:00" || text == "00:00")
        return "půlnoc";
    *words += " " + *minutes;
    if (parts.size() == 3)
        *words += " " + *seconds;
    return words;
}

std::optional<std::string> cs_clock_words_with_suffix(std::string_view text)
{
    if (auto words = cs_clock_words(text))
        return words;
    for (const auto& [written, spoken] : cs_day_half_suffixes()) {
        if (!text.ends_with(written))
            continue;
        std::string_view rest = text.substr(0, text.size() - written.size());
        if (text.size() > written.size())
            rest = drop_one_trailing_space(rest);
        // A suffix whose front part is no clock time is passed over, and the next in the table is
        // tried.
        if (const auto words = cs_clock_words(rest))
            return *words + " " + spoken;
    }
    return std::nullopt;
}

std::optional<std::string> cs_clock_reading(std::string_view text)
{
    // Every reading below starts with an hour and minutes.
    if (!starts_with_hour_and_minutes(text))
        return std::nullopt;
    if (auto words = cs_clock_words_with_suffix(text))
        return words;
    // Both ends are given to cs_clock_words, which knows no day-half suffix.
    if (auto words = first_range_reading(text, cs_clock_words, cs_clock_words))
        return words;
    for (const auto& [written, spoken] : cs_time_zones()) {
        // The zone is tried at each place it occurs. "9:30", a zone and "+2" give the clock words,
        // the spoken zone, then "plus" and the words of 2; any other text after the zone moves the
        // search on to its next occurrence.
        for (std::size_t at = text.find(written); at != std::string_view::npos;
             at = text.find(written, at + 1)) {
            const auto clock = cs_clock_words_with_suffix(drop_one_trailing_space(text.substr(0, at)));
            if (!clock)
                continue;
            const std::string_view after = text.substr(at + written.size());
            if (after.empty())
                return *clock + " " + spoken;
            if (const auto offset = clock_plus_zone_offset(after))
                return *clock + " " + spoken + " " + *offset;
        }
    }
    return std::nullopt;
}

} // namespace tavro::normaliser::cs
