#include "lang/fi/dates.h"

#include "lang/fi/number_words.h"
#include "lang/fi/tables.h"
#include "lang/fi/text_parts.h"
#include "text/split.h"

#include <array>
#include <vector>

namespace tavro::normaliser::fi {
namespace {

constexpr std::array<std::string_view, 11> decade_years{"1920", "1930", "1940", "1950", "1960", "1970",
                                                        "1980", "1990", "2000", "2010", "2020"};

std::optional<std::string> year_words(std::string_view year)
{
    const auto spelled = fi_spell_cardinal(year);
    return spelled ? std::optional<std::string>(spelled->words) : std::nullopt;
}

bool is_decade_year(std::string_view year)
{
    for (std::string_view y : decade_years)
        if (y == year)
            return true;
    return false;
}

// "1990-luku", "1990-luvulla", "2020-luvun".
std::optional<std::string> read_decade(std::string_view text)
{
    const std::string_view year = text.substr(0, 4);
    const bool late = year == "1990" || year == "2020";
    std::string_view ending;
    if (text.size() == 9 && text.ends_with("-luku") && is_decade_year(year))
        ending = "luku";
    else if (text.size() == 12 && text.ends_with("-luvulla") && late)
        ending = "luvulla";
    else if (text.size() == 10 && text.ends_with("-luvun") && late)
        ending = "luvun";
    else
        return std::nullopt;
    const auto words = year_words(year);
    return words ? std::optional<std::string>(*words + std::string(ending)) : std::nullopt;
}

// The words, then the year of exactly four digits spelled after them.
std::optional<std::string> with_year(std::string words, std::string_view year)
{
    const auto spelled = year.size() == 4 ? year_words(year) : std::nullopt;
    if (!spelled)
        return std::nullopt;
    return words + " " + *spelled;
}

std::optional<std::string> read_numeric_date(std::string_view text, char separator)
{
    const auto parts = split_all(text, separator);
    if (parts.size() != 3)
        return std::nullopt;
    const auto day = fi_spell_day_ordinal(parts[0]);
    const auto month = fi_small_value(parts[1]);
    if (!day || !month || *month < 1 || *month > 12)
        return std::nullopt;
    std::string words = *day + " " + fi_months()[*month - 1].partitive;
    if (separator == '.' && parts[2].empty())
        return words;
    return with_year(std::move(words), parts[2]);
}

std::optional<std::string> month_words(std::string_view word)
{
    for (const FiMonth& month : fi_months()) {
        if (word == month.stem || word == month.partitive)
            return month.partitive;
        if (word == month.nominative)
            return month.nominative;
    }
    return std::nullopt;
}

// "5. kesäkuuta 2023", "5. kesä".
std::optional<std::string> read_day_and_month(std::string_view text)
{
    if (text.ends_with(' ') || text.find(' ') == std::string_view::npos)
        return std::nullopt;
    std::vector<std::string_view> words;
    for (std::string_view word : split_all(text, ' '))
        if (!word.empty())
            words.push_back(word);
    std::string_view day_text = text.substr(0, text.find(' '));
    for (int k = 0; k < 2 && day_text.ends_with('.'); ++k)
        day_text.remove_suffix(1);
    const auto day = fi_spell_day_ordinal(day_text);
    if (!day || words.size() < 2 || words.size() > 3)
        return std::nullopt;
    const auto month = month_words(words[1]);
    if (!month)
        return std::nullopt;
    std::string out = *day + " " + *month;
    if (words.size() == 2)
        return out;
    return with_year(std::move(out), words[2]);
}

std::optional<std::string> read_era(std::string_view text)
{
    for (const FiPair& era : fi_era_suffixes()) {
        if (text.size() == era.written.size())
            continue;
        const auto number = fi_before_suffix(text, era.written);
        if (const auto words = number ? year_words(*number) : std::nullopt)
            return *words + " " + era.words;
    }
    return std::nullopt;
}

std::optional<std::string> read_year_range(std::string_view text)
{
    for (std::string_view dash : fi_dashes) {
        const std::size_t at = text.find(dash);
        if (at != 4 || text.size() != 8 + dash.size())
            continue;
        const auto first = year_words(text.substr(0, 4));
        const auto second = year_words(text.substr(4 + dash.size()));
        if (first && second)
            return *first + " viiva " + *second;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> fi_spell_day_ordinal(std::string_view text)
{
    const auto day = fi_small_value(text);
    if (!day || *day < 1 || *day > 31)
        return std::nullopt;
    if (*day >= 25 && *day <= 29)
        return "kaksikymmentä" + fi_ordinal_words()[*day - 20];
    return fi_spell_ordinal(std::to_string(*day));
}

std::optional<std::string> fi_spell_date(std::string_view text)
{
    if (text.size() >= 5)
        if (auto decade = read_decade(text))
            return decade;
    for (char separator : {'.', '/'})
        if (auto date = read_numeric_date(text, separator))
            return date;
    if (auto date = read_day_and_month(text))
        return date;
    if (auto era = read_era(text))
        return era;
    if (text.size() == 5 && text.ends_with('.'))
        if (auto year = year_words(text.substr(0, 4)))
            return year;
    return read_year_range(text);
}

} // namespace tavro::normaliser::fi
