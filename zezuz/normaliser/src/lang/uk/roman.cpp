// Roman numerals I to XXI after a ruler's name or a head word, and before
// the word for century; three Latin abbreviations that look like numerals.

#include "lang/common/numbers.h"
#include "lang/uk/number_words.h"
#include "lang/uk/readers.h"
#include "text/utf8.h"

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
    if (uk_find_row(uk_century_word_rows(), right) != nullptr)
        if (const auto value = roman_value(left))
            if (const auto words = uk_ordinal_words(std::to_string(*value), 2))
                return WeightedText{*words + " століття", 107};
    // A century with its era ("III ст. до н. е."); without the era's stop
    // it weighs more, so that the span that takes the stop wins inside the text.
    const std::size_t second_space = right.find(' ');
    if (second_space == std::string_view::npos ||
        uk_find_row(uk_century_word_rows(), right.substr(0, second_space)) == nullptr)
        return std::nullopt;
    const std::string_view era_text = right.substr(second_space + 1);
    for (const TsvRow& era : uk_era_rows())
        if (era.size() == 2 && era[0] == era_text)
            if (const auto value = roman_value(left))
                if (const auto words = uk_ordinal_words(std::to_string(*value), 2))
                    return WeightedText{*words + " століття " + std::string(era[1]), era[0].ends_with("е") ? 108 : 107};
    return std::nullopt;
}

} // namespace tavro::normaliser::uk
