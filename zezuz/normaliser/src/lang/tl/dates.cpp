#include "lang/tl/dates.h"

#include "lang/common/one_space.h"
#include "lang/tl/graph_utils.h"
#include "lang/tl/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <array>
#include <cstdint>

namespace tavro::normaliser::tl {
namespace {

struct EraGroup {
    std::array<std::string_view, 6> markers;
    std::string_view words;
    bool may_lead;
};

constexpr std::array<EraGroup, 2> era_groups{{
    {{"BC", "B.C.", "BK", "B.K.", "BCE", "B.C.E."}, "bago si Kristo", false},
    {{"AD", "A.D.", "MK", "M.K.", "CE", "C.E."}, "ng ating panahon", true},
}};

constexpr std::array<std::string_view, 15> date_endings{"s",  "s'",   "-an", "BC",   "BK",  "B.C.", "B.K.", "BCE",
                                                        "B.C.E.", "AD", "A.D.", "MK", "M.K.", "CE", "C.E."};

bool all_digits(std::string_view text) { return !text.empty() && all_ascii_digits(text); }

std::optional<std::string> day_words(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_digits(text) || tl_digits_value(text) < 1 || tl_digits_value(text) > 31)
        return std::nullopt;
    if (tl_digits_value(text) == 1)
        return std::string("una");
    return tl_say_digit_string(text.front() == '0' ? text.substr(1) : text);
}

std::optional<std::string> month_by_number(std::string_view text)
{
    if (text.empty() || text.size() > 2 || !all_digits(text))
        return std::nullopt;
    const auto month = tl_month_numbers().find(std::string(text.size() == 2 && text.front() == '0' ? text.substr(1) : text));
    if (month == tl_month_numbers().end())
        return std::nullopt;
    return month->second;
}

bool four_digit_year(std::string_view text)
{
    return text.size() == 4 && all_digits(text) && (text.front() == '1' || text.front() == '2');
}

std::optional<std::string> year_words(std::string_view text)
{
    if (text.size() == 2 || (text.size() == 4 && (text.front() == '1' || text.front() == '2')))
        return tl_say_digit_string(text);
    return std::nullopt;
}

std::string date_text(std::initializer_list<std::pair<std::string_view, std::string_view>> fields)
{
    std::string out = "date {";
    for (const auto& [key, value] : fields) {
        out += ' ';
        out += key;
        out += ": \"";
        out += value;
        out += '"';
    }
    return out + " }";
}

void numeric_dates(std::string_view text, std::vector<DateText>& out)
{
    for (const char separator : {'/', '-', '.'}) {
        const std::vector<std::string_view> p = split_all(text, separator);
        if (p.size() != 3)
            continue;
        const auto year = year_words(p[2]);
        if (const auto day = day_words(p[0]), month = month_by_number(p[1]); day && month && year)
            out.push_back({false, date_text({{"day", *day}, {"month", *month}, {"year", *year}})});
        if (const auto month = month_by_number(p[0]), day = day_words(p[1]); month && day && year)
            out.push_back({true, date_text({{"month", *month}, {"day", *day}, {"year", *year}})});
        if (separator == '-' && four_digit_year(p[0]))
            if (const auto month = month_by_number(p[1]), day = day_words(p[2]); month && day)
                out.push_back({false, date_text({{"year", tl_say_cardinal(tl_digits_value(p[0]))}, {"month", *month}, {"day", *day}})});
    }
}

void written_dates(std::string_view text, std::vector<DateText>& out)
{
    const std::vector<std::string_view> w = split_all(text, ' ');
    if (w.size() != 2 && w.size() != 3)
        return;
    const std::optional<std::string> year = w.size() == 3 ? year_words(w[2]) : std::nullopt;
    const bool year_fits = w.size() == 2 || year.has_value();
    if (const auto day = day_words(w[0]), month = tl_month_by_word(w[1]); day && month && year_fits) {
        if (year)
            out.push_back({false, date_text({{"day", *day}, {"month", *month}, {"year", *year}})});
        else
            out.push_back({false, date_text({{"day", *day}, {"month", *month}})});
    }
    const auto month = tl_month_by_word(w[0]);
    if (!month)
        return;
    if (w.size() == 2 && four_digit_year(w[1]))
        out.push_back({false, date_text({{"month", *month}, {"year", tl_say_cardinal(tl_digits_value(w[1]))}})});
    std::string_view day_text = w[1];
    while (day_text.ends_with(','))
        day_text.remove_suffix(1);
    if (const auto day = day_words(day_text); day && year_fits) {
        if (year)
            out.push_back({false, date_text({{"month", *month}, {"day", *day}, {"year", *year}})});
        else
            out.push_back({false, date_text({{"month", *month}, {"day", *day}})});
    }
}

void decades(std::string_view text, std::vector<DateText>& out)
{
    std::string_view y;
    if ((text.size() == 6 && text.ends_with("s'")) || (text.size() == 7 && text.ends_with("-an")) ||
        (text.size() == 5 && text.ends_with('s')))
        y = text.substr(0, 4);
    else if (text.size() == 11 && (text.starts_with("dekada ") || text.starts_with("Dekada ")))
        y = text.substr(7);
    else if (text.size() == 14 && text.starts_with("mga taong "))
        y = text.substr(10);
    if (!four_digit_year(y) || y.back() != '0')
        return;
    out.push_back({false, date_text({{"year", "mga taong " + tl_say_cardinal(tl_digits_value(y))}})});
}

void eras(std::string_view text, std::vector<DateText>& out)
{
    for (const EraGroup& group : era_groups)
        for (const std::string_view marker : group.markers) {
            std::string_view number;
            if (text.ends_with(marker)) {
                number = text.substr(0, text.size() - marker.size());
                if (!number.empty() && number.back() == ' ')
                    number.remove_suffix(1);
            } else if (group.may_lead && text.starts_with(marker)) {
                number = text.substr(marker.size());
                number = drop_one_leading_space(number);
            } else {
                continue;
            }
            if (!all_digits(number) || number.size() > 4 || (number.size() > 1 && number.front() == '0'))
                continue;
            const std::string words = number == "0" ? std::string("wala") : tl_say_cardinal(tl_digits_value(number));
            out.push_back({false, date_text({{"year", words + " " + std::string(group.words)}})});
        }
}

} // namespace

std::optional<std::string> tl_month_by_word(std::string_view text)
{
    const auto name = tl_month_names().find(std::string(text));
    if (name != tl_month_names().end())
        return name->second;
    if (text.ends_with('.')) {
        const auto short_name = tl_month_abbreviations().find(std::string(text.substr(0, text.size() - 1)));
        if (short_name != tl_month_abbreviations().end())
            return short_name->second;
    }
    return std::nullopt;
}

std::vector<DateText> tl_date_texts(std::string_view text)
{
    std::vector<DateText> out;
    numeric_dates(text, out);
    written_dates(text, out);
    decades(text, out);
    eras(text, out);
    return out;
}

bool tl_may_be_date(std::string_view span, bool number_start, bool letter_start, bool repeated_separator)
{
    if (number_start) {
        if (repeated_separator)
            return true;
        if (std::string_view("s'nCKD.E").find(span.back()) != std::string_view::npos)
            for (const std::string_view ending : date_endings)
                if (span.ends_with(ending))
                    return true;
        const std::size_t space = span.size() > 1 && span[1] == ' ' ? 1 : span.size() > 2 && span[2] == ' ' ? 2 : 0;
        if (space != 0) {
            const std::string_view day = span.substr(0, space);
            if (all_digits(day) && tl_digits_value(day) >= 1 && tl_digits_value(day) <= 31) {
                const std::string_view rest = span.substr(space + 1);
                return tl_month_by_word(rest.substr(0, rest.find(' '))).has_value();
            }
        }
        return false;
    }
    if (!letter_start)
        return false;
    const std::string_view first = span.substr(0, span.find(' '));
    if (tl_month_by_word(first) || first == "mga" || first == "dekada" || first == "Dekada")
        return true;
    for (const std::string_view marker : era_groups[1].markers)
        if (span.starts_with(marker))
            return true;
    return false;
}

} // namespace tavro::normaliser::tl
