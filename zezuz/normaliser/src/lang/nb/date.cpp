/*
 * Tries several date layouts in turn on the same text and collects the readings of all that fit: a
 * spaced date with a month name, a numeric date, a range of years, a listed decade, and a number
 * with an era. The layouts do not exclude one another. Full dates combine each day reading with
 * each year reading around one month name and add their penalties, so a day or year that cannot be
 * read leaves that combination empty.
 */
#include "lang/nb/date.h"

#include "lang/common/one_space.h"
#include "lang/nb/number.h"
#include "lang/nb/tables.h"
#include "lang/nb/text_parts.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::nb {
namespace {

bool is_date_separator(char c)
{
    return c == '-' || c == '.' || c == '/';
}

std::string cardinal_of(unsigned value)
{
    // The result is used unchecked, so pass only values that nb_spell_cardinal can read; the calls
    // here stay within 1 to 99.
    return *nb_spell_cardinal(nb_decimal_text(value));
}

void append_products(Readings& out, const Readings& left, std::string_view between, const Readings& right)
{
    for (const Reading& l : left)
        for (const Reading& r : right)
            out.push_back({joined(l.text, between, r.text), l.penalty + r.penalty});
}

} // namespace

std::optional<std::string> nb_month_name(std::string_view text)
{
    // A text of one or two characters that starts with a digit is settled here: "05" and "5" both
    // give the fifth month, while "13" gives none.
    if (!text.empty() && text.size() <= 2 && is_ascii_digit(text[0])) {
        if (!is_ascii_digits(text))
            return std::nullopt;
        const unsigned value = text.size() == 1 ? static_cast<unsigned>(text[0] - '0')
                                                : static_cast<unsigned>((text[0] - '0') * 10 + (text[1] - '0'));
        if (value < 1 || value > 12)
            return std::nullopt;
        return nb_month_word(value);
    }
    for (unsigned month = 1; month <= 12; ++month)
        if (nb_month_word(month) == text)
            return std::string(text);
    // The table value is looked up again as a month, so it must lead to a number from 1 to 12 or a
    // full name; an abbreviation mapped to itself would recurse without end.
    if (const auto number = nb_look_up(nb_month_abbreviations(), text))
        return nb_month_name(*number);
    return std::nullopt;
}

Readings nb_year_readings(std::string_view text)
{
    // Exactly four digits, so the conversion below can neither throw nor overflow.
    if (text.size() != 4 || !is_ascii_digits(text))
        return {};
    const auto year = static_cast<unsigned>(std::stoul(std::string(text)));
    const unsigned century = year / 100;
    const unsigned rest = year % 100;
    Readings out;
    if (year == 2000) {
        out.push_back({"to tusen", 0.0});
    } else if (year == 1000) {
        out.push_back({"tusen", 0.0});
    } else if (year > 1000 && year < 1100) {
        out.push_back({"tusen og " + cardinal_of(rest), 0.0});
    } else if (year > 2000 && year < 2100) {
        // 2024 gets two equal readings, "to tusen og" and "tjue", each followed by the words for
        // 24.
        out.push_back({"to tusen og " + cardinal_of(rest), 0.0});
        out.push_back({"tjue " + cardinal_of(rest), 0.0});
    } else if (year >= 1100 && year <= 1999) {
        // Spoken in two halves: 1984 is 19 then 84, and 1900 is 19 then "hundre".
        out.push_back({cardinal_of(century) + " " + (rest != 0 ? cardinal_of(rest) : std::string("hundre")), 0.0});
    }
    // The plain number is listed as well, 0.1 dearer than the year forms. Years below 1000 and
    // from 2100 on have only these readings.
    for (Reading& variant : nb_cardinal_variants(text))
        out.push_back({std::move(variant.text), variant.penalty + 0.1});
    return out;
}

Readings nb_day_ordinal_readings(std::string_view day)
{
    // The ordinal dot is optional, so "17." and "17" read alike.
    if (day.ends_with("."))
        day.remove_suffix(1);
    const auto ordinal = nb_spell_ordinal(day);
    if (!ordinal)
        return {};
    Readings out{{*ordinal, 0.0}};
    // From 100 to 199 the ordinal may also start with "ett", at no penalty for "100" and 0.1 for
    // the others.
    if (day.size() == 3 && day[0] == '1')
        out.push_back({"ett " + *ordinal, day == "100" ? 0.0 : 0.1});
    if (day == "1000")
        out.push_back({"ett " + *ordinal, 0.0});
    return out;
}

Readings nb_date_readings(std::string_view text)
{
    Readings out;
    // Day, month name and year apart by single spaces.
    const auto pieces = split_at(text, ' ');
    if (pieces.size() == 2 || pieces.size() == 3) {
        // A month with a digit is refused here, so "1 5 2020" does not read as a spaced date.
        const bool month_has_digit = std::any_of(pieces[1].begin(), pieces[1].end(), is_ascii_digit);
        const auto month = month_has_digit ? std::nullopt : nb_month_name(pieces[1]);
        if (month) {
            const Readings days = nb_day_ordinal_readings(pieces[0]);
            if (pieces.size() == 3) {
                const Readings years = nb_year_readings(pieces[2]);
                for (const Reading& day : days)
                    for (const Reading& year : years)
                        out.push_back({day.text + " " + *month + " " + year.text, day.penalty + year.penalty});
            } else {
                for (const Reading& day : days)
                    out.push_back({day.text + " " + *month, day.penalty});
            }
        }
    }
    // Numeric dates: day, month number and year between any two separators.
    for (std::size_t first = 0; first < text.size(); ++first) {
        if (!is_date_separator(text[first]))
            continue;
        // "01.05.2020": a day written with a leading zero is the same day.
        std::string_view day = text.substr(0, first);
        // "00" keeps both digits, since dropping one would turn it into a plain zero.
        if (day.size() == 2 && day[0] == '0' && day[1] != '0')
            day.remove_prefix(1);
        const Readings days = nb_day_ordinal_readings(day);
        if (days.empty())
            continue;
        for (std::size_t second = first + 1; second < text.size(); ++second) {
            if (!is_date_separator(text[second]))
                continue;
            const std::string_view month_part = text.substr(first + 1, second - first - 1);
            // If second has moved past the next separator, that separator lies inside the month
            // part and fails this test. For "01.05.2020" only the cut at offsets 2 and 5 gives the
            // month "05" and the year "2020".
            if (!is_ascii_digits(month_part))
                continue;
            const auto month = nb_month_name(month_part);
            if (!month)
                continue;
            const Readings years = nb_year_readings(text.substr(second + 1));
            for (const Reading& day : days)
                for (const Reading& year : years)
                    out.push_back({day.text + " " + *month + " " + year.text, day.penalty + year.penalty});
        }
    }
    // Year ranges.
    for_each_dash_split(text, [&](std::string_view left, std::string_view right) {
        // Both sides must read as four-digit years, otherwise the product is empty and nothing is
        // added.
        append_products(out, nb_year_readings(left), " til ", nb_year_readings(right));
    });
    if (const auto decade = nb_look_up(nb_decades(), text))
        out.push_back({std::string(*decade), 0.0});
    for (const TsvRow& era : nb_eras().rows) {
        if (!text.ends_with(era[0]))
            continue;
        // The number before an era is spoken as a plain cardinal, without the split into halves
        // used for years.
        if (const auto number = nb_spell_cardinal(drop_one_trailing_space(text.substr(0, text.size() - era[0].size()))))
            out.push_back({*number + " " + era[1], 0.0});
    }
    return out;
}

} // namespace tavro::normaliser::nb
