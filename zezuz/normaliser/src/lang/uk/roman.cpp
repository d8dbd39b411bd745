// Roman numerals I to XXI after a ruler's name or a head word, and before
// the word for century; three Latin abbreviations that look like numerals.

#include "lang/common/numbers.h"
#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"
#include "text/utf8.h"

#include <algorithm>
#include <array>
#include <string>

namespace tavro::normaliser::uk {
namespace {

std::optional<std::uint32_t> roman_value(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    CodePoints chars;
    for (char c : text) {
        if (static_cast<unsigned char>(c) >= 0x80)
            return std::nullopt;
        chars.push_back(static_cast<char32_t>(c));
    }
    const auto numeral = read_roman(chars, 0, RomanOptions{true, 1, 21, LetterCase::upper});
    if (!numeral || numeral->end != chars.size())
        return std::nullopt;
    return numeral->value;
}

struct Century {
    std::uint32_t value = 0;
    std::string era; // " до нашої ери", or empty
    std::int32_t era_weight = 107;
};

// A Roman numeral and the word for century after it, with an era after
// that word or not ("XIX ст.", "III ст. до н. е."). The word is looked at
// first: nearly every span asked about has none.
std::optional<Century> century_of(std::string_view left, std::string_view right)
{
    Century century;
    if (uk_find_row(uk_century_word_rows(), right) == nullptr) {
        // Without the era's stop a century with its era weighs more, so
        // that the span that takes the stop wins inside the text.
        const std::size_t space = right.find(' ');
        if (space == std::string_view::npos || uk_find_row(uk_century_word_rows(), right.substr(0, space)) == nullptr)
            return std::nullopt;
        const std::string_view era_text = right.substr(space + 1);
        const auto era = std::find_if(uk_era_rows().begin(), uk_era_rows().end(),
                                      [&](const TsvRow& row) { return row.size() == 2 && row[0] == era_text; });
        if (era == uk_era_rows().end())
            return std::nullopt;
        century.era = " " + (*era)[1];
        century.era_weight = (*era)[0].ends_with("е") ? 108 : 107;
    }
    auto value = roman_value(left);
    // A century in digits reads as in Roman numerals before the locative
    // ("у 19 столітті"), which no count takes; "2 століття" counts
    // centuries, and "5 ст." may be spoons.
    if (!value && !left.empty() && left.size() <= 2 && left[0] != '0' && is_ascii_digits(left) &&
        (right == "столітті" || right.starts_with("столітті ")))
        if (const unsigned number = static_cast<unsigned>(std::stoul(std::string(left))); number <= 21)
            value = number;
    if (!value)
        return std::nullopt;
    century.value = *value;
    return century;
}

enum class CenturyCase : std::uint8_t { genitive, locative };

// The case a century takes after a preposition or a noun of time ("у",
// "до", "на початку", "наприкінці"), or none for the nominative.
std::optional<CenturyCase> century_case_after(std::u32string_view word)
{
    static constexpr std::array<std::u32string_view, 4> locative{U"у", U"У", U"в", U"В"};
    static constexpr std::array<std::u32string_view, 34> genitive{
        U"з",         U"З",         U"із",        U"Із",      U"зі",      U"Зі",      U"від",
        U"Від",       U"до",        U"До",        U"після",   U"Після",   U"близько", U"Близько",
        U"для",       U"Для",       U"без",       U"Без",     U"протягом", U"Протягом", U"впродовж",
        U"Впродовж",  U"наприкінці", U"Наприкінці", U"початку", U"кінця",   U"кінці",   U"середини",
        U"середині",  U"половини",  U"половині",  U"межі",    U"рубежі",  U"початок"};
    if (std::find(locative.begin(), locative.end(), word) != locative.end())
        return CenturyCase::locative;
    if (std::find(genitive.begin(), genitive.end(), word) != genitive.end())
        return CenturyCase::genitive;
    return std::nullopt;
}

} // namespace

std::optional<WeightedText> uk_roman_reading(std::string_view text)
{
    if (const auto spoken = uk_lookup(uk_roman_lookalike_rows(), text))
        return WeightedText{std::string(*spoken), 103};
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const std::string_view left = text.substr(0, space);
    const std::string_view right = text.substr(space + 1);
    if (const auto value = roman_value(right))
        if (const auto form = uk_lookup(uk_roman_head_word_rows(), left))
            if (const auto words = uk_ordinal_words(std::to_string(*value), *form == "1" ? 1 : 0))
                return WeightedText{std::string(left) + " " + *words, 107};
    const auto century = century_of(left, right);
    if (!century)
        return std::nullopt;
    // A written "столітті" is the locative.
    const bool locative = right.starts_with("столітті");
    if (const auto words = uk_ordinal_words(std::to_string(century->value), locative ? 4 : 2))
        return WeightedText{*words + (locative ? " столітті" : " століття") + century->era, century->era_weight};
    return std::nullopt;
}

std::optional<std::string> uk_century_in_case(std::string_view text, std::u32string_view before)
{
    const std::size_t space = text.find(' ');
    if (space == std::string_view::npos)
        return std::nullopt;
    const auto century = century_of(text.substr(0, space), text.substr(space + 1));
    if (!century)
        return std::nullopt;
    // The noun written out in the locative says the case itself; the
    // abbreviation and "століття" take it from the word before.
    const bool written_locative = text.substr(space + 1).starts_with("столітті");
    const auto form = written_locative ? std::optional<CenturyCase>(CenturyCase::locative) : century_case_after(before);
    if (!form)
        return std::nullopt;
    const bool locative = *form == CenturyCase::locative;
    const auto words = uk_ordinal_words(std::to_string(century->value), locative ? 4 : 3);
    if (!words)
        return std::nullopt;
    return *words + (locative ? " столітті" : " століття") + century->era;
}

} // namespace tavro::normaliser::uk
