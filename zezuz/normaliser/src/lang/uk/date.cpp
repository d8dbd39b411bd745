// Years with an era, years after "у", ranges of years, ISO and numeric
// dates, and dates with a month name; the first rule that reads wins.

#include "lang/uk/number_words.h"
#include "lang/common/one_space.h"
#include "lang/uk/readers.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>
#include <array>
#include <vector>

namespace tavro::normaliser::uk {
namespace {

// A year of a numeric date: two or four characters, "2000" by its fixed
// words, any other as a genitive ordinal.
std::optional<std::string> date_year(std::string_view year)
{
    if (year.size() != 2 && year.size() != 4)
        return std::nullopt;
    if (year == "2000")
        return std::string("дві тисячі");
    return uk_ordinal_words(year, 3);
}

// "200 р." before an era: a year of one to four digits and a year word, read
// as an ordinal year, "у двохсотому році" after "у" or "в", "двохсотого
// року" without.
std::optional<std::string> year_before_era(std::string_view text)
{
    static constexpr std::array<std::string_view, 4> prepositions{"в ", "у ", "В ", "У "};
    static constexpr std::array<std::string_view, 4> year_words{" р.", " р", " році", " року"};
    std::string_view preposition;
    for (std::string_view p : prepositions)
        if (text.starts_with(p))
            preposition = p;
    text.remove_prefix(preposition.size());
    for (std::string_view word : year_words) {
        if (!text.ends_with(word))
            continue;
        const std::string_view year = text.substr(0, text.size() - word.size());
        if (year.empty() || year.size() > 4 || year[0] == '0' || !is_ascii_digits(year))
            return std::nullopt;
        const auto ordinal = uk_ordinal_words(year, preposition.empty() ? 3 : 4);
        if (!ordinal)
            return std::nullopt;
        return std::string(preposition) + *ordinal + (preposition.empty() ? " року" : " році");
    }
    return std::nullopt;
}

// The era's reading, and whether its written form lacks the full stop its
// abbreviation ends with ("до н. е" before the stop that ends the text).
std::optional<std::pair<std::string, bool>> era_reading(std::string_view text)
{
    for (const TsvRow& era : uk_era_rows())
        if (era.size() == 2 && uk_ends_with(text, era[0])) {
            const std::string_view before = drop_one_trailing_space(text.substr(0, text.size() - era[0].size()));
            const bool without_stop = era[0].ends_with("е");
            if (const auto words = uk_grouped_cardinal_words(before))
                return std::make_pair(*words + " " + era[1], without_stop);
            if (const auto year = year_before_era(before))
                return std::make_pair(*year + " " + era[1], without_stop);
        }
    return std::nullopt;
}

// Some(none) when the shape of a year phrase fits but its year does not read.
std::optional<std::optional<std::string>> year_phrase(std::string_view text)
{
    static constexpr std::array<std::string_view, 4> prepositions{"в ", "у ", "В ", "У "};
    static constexpr std::array<std::string_view, 4> year_words{"р", "р.", "році", "году"};
    for (std::string_view preposition : prepositions) {
        if (!text.starts_with(preposition))
            continue;
        const std::string_view rest = text.substr(preposition.size());
        if (rest.find(' ') != 4)
            continue;
        const std::string_view word = rest.substr(5);
        if (std::find(year_words.begin(), year_words.end(), word) == year_words.end())
            continue;
        const auto ordinal = uk_ordinal_words(rest.substr(0, 4), 4);
        if (!ordinal)
            return std::optional<std::string>();
        return std::optional<std::string>(std::string(preposition) + *ordinal + " році");
    }
    // "1990 року", "з 1990 р.": a year before "року", or a four-digit year
    // before its abbreviation, is the genitive ordinal ("тисяча дев'ятсот
    // дев'яностого року").
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0 || space > 4 || text[0] == '0' ||
        !is_ascii_digits(text.substr(0, space)))
        return std::nullopt;
    const std::string_view word = text.substr(space + 1);
    if (word != "року" && (space != 4 || (word != "р." && word != "р")))
        return std::nullopt;
    const auto ordinal = uk_ordinal_words(text.substr(0, space), 3);
    if (!ordinal)
        return std::optional<std::string>();
    return std::optional<std::string>(*ordinal + " року");
}

std::optional<std::string> year_range(std::string_view text)
{
    for (std::string_view dash : uk_range_dashes) {
        const std::size_t at = text.find(dash);
        if (at != 4 || text.size() != 4 + dash.size() + 4)
            continue;
        const auto first = uk_cardinal_words(text.substr(0, 4), Gender::masculine, Case::genitive);
        const auto second = uk_cardinal_words(text.substr(4 + dash.size()), Gender::masculine, Case::genitive);
        if (first && second)
            return "від " + *first + " до " + *second;
    }
    return std::nullopt;
}

std::optional<std::string> iso_date(std::string_view text)
{
    for (char separator : {'-', '/'}) {
        if (text.find(separator) == std::string_view::npos)
            continue;
        const auto parts = split_all(text, separator);
        // The year leads with four digits: "12/05/23" is a day, a month and
        // a year, read as a numeric date.
        if (parts.size() != 3 || parts[0].size() != 4 || parts[1].size() != 2 || parts[2].size() != 2)
            continue;
        const auto year = uk_ordinal_words(parts[0], 3);
        const auto month = uk_month_genitive(parts[1]);
        const auto day = uk_day_ordinal(parts[2]);
        if (year && month && day)
            return *day + " " + *month + " " + *year;
    }
    return std::nullopt;
}

std::optional<std::string> numeric_date(std::string_view text, std::string_view suffix)
{
    for (char separator : {'.', '/'}) {
        if (text.find(separator) == std::string_view::npos)
            continue;
        const auto parts = split_all(text, separator);
        if (parts.size() != 3)
            continue;
        const auto day = uk_day_ordinal(parts[0]);
        const auto month = uk_month_genitive(parts[1]);
        const auto year = date_year(parts[2]);
        if (day && month && year)
            return *day + " " + *month + " " + *year + std::string(suffix);
    }
    return std::nullopt;
}

std::optional<std::string> month_name_date(std::string_view text, bool suffixed, std::string_view suffix)
{
    // The day before the month has one or two digits and a space: the
    // month name starts within the first three bytes.
    constexpr std::size_t longest_day = 3;
    for (const TsvRow& month : uk_month_rows()) {
        const std::size_t at = text.substr(0, longest_day + month[0].size()).find(month[0]);
        if (at == std::string_view::npos)
            continue;
        const auto day = uk_day_ordinal(drop_one_trailing_space(text.substr(0, at)));
        if (!day)
            continue;
        const std::string_view after = text.substr(at + month[0].size());
        if (!suffixed && after.empty())
            return *day + " " + month[0];
        const auto year = date_year(drop_one_leading_space(after));
        if (year)
            return *day + " " + month[0] + " " + *year + std::string(suffix);
    }
    return std::nullopt;
}

} // namespace

std::optional<WeightedText> uk_date_reading(std::string_view text)
{
    // Without its stop an era weighs more: where the stop follows, inside
    // the text, the span that takes it wins ("до н. е., кажуть").
    if (auto era = era_reading(text))
        return WeightedText{std::move(era->first), era->second ? 113 : 112};
    if (auto phrase = year_phrase(text)) {
        if (!*phrase)
            return std::nullopt;
        return WeightedText{std::move(**phrase), 111};
    }
    if (auto range = year_range(text))
        return WeightedText{std::move(*range), 114};
    if (auto iso = iso_date(text))
        return WeightedText{std::move(*iso), 94};
    static constexpr std::array<std::string_view, 6> year_suffixes{"року", "года", "р.", "г.", "р", "г"};
    std::string_view rest = text;
    bool suffixed = false;
    for (std::string_view suffix : year_suffixes)
        if (rest.ends_with(suffix)) {
            rest.remove_suffix(suffix.size());
            suffixed = true;
            break;
        }
    const std::string_view year_word = suffixed ? " року" : "";
    if (auto numeric = numeric_date(rest, year_word))
        return WeightedText{std::move(*numeric), 110};
    if (auto named = month_name_date(rest, suffixed, year_word))
        return WeightedText{std::move(*named), 109};
    return std::nullopt;
}

std::optional<std::string> uk_date_in_genitive(std::string_view text)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos || space == 0 || space > 2 || !is_ascii_digits(text.substr(0, space)))
        return std::nullopt;
    const auto reading = uk_date_reading(text);
    const auto day = uk_day_ordinal(text.substr(0, space));
    if (!reading || !day || !reading->text.starts_with(*day + " "))
        return std::nullopt;
    // Only a date with its month's name: the word after the day is one.
    const std::string_view after = std::string_view(reading->text).substr(day->size() + 1);
    if (std::none_of(uk_month_rows().begin(), uk_month_rows().end(),
                     [&](const TsvRow& month) { return after.starts_with(month[0]); }))
        return std::nullopt;
    unsigned value = 0;
    for (char c : text.substr(0, space))
        value = value * 10 + static_cast<unsigned>(c - '0');
    const auto genitive = uk_ordinal_words(std::to_string(value), 3);
    if (!genitive)
        return std::nullopt;
    return *genitive + " " + std::string(after);
}

} // namespace tavro::normaliser::uk
