/*
 * Turns written Czech numbers into words: grouped whole numbers, signed numbers, decimals, decades
 * and ranges. The readers take the whole text or give none, so a caller can try one after another.
 * The signed reader takes off a minus and hands the rest to the grouped one, which the decimal
 * reader also uses for its whole part. Ranges cut the text at its dashes and need both sides to
 * read. Nothing is kept between calls here.
 */
#include "lang/cs/numbers.h"

#include "lang/common/one_space.h"
#include "lang/cs/graph_utils.h"
#include "lang/cs/tables.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::cs {
namespace {

constexpr std::string_view nbsp = "\u00A0";

// The words of a decimal's fractional digits.
std::optional<std::string> fraction_words(std::string_view fraction)
{
    // A decimal needs digits after its mark, so "5," and "5,x" both end here.
    if (fraction.empty() || !all_ascii_digits(fraction))
        return std::nullopt;
    if (fraction.size() == 1)
        return cs_digit_words(fraction);
    // Two digits go three ways: "05" is "nula" and the word of 5, "15" is one cardinal, and "25"
    // goes to cs_digit_words as it stands.
    if (fraction.size() == 2) {
        if (fraction[0] == '0')
            return "nula " + cs_digit_words(fraction.substr(1));
        if (fraction[0] == '1')
            return cs_cardinal_from_digits(fraction);
        return cs_digit_words(fraction);
    }
    // "0,125" reads its 125 as one number. A leading zero, as in "0,025", must not be lost in a
    // cardinal, so that goes to cs_digit_words, as do four digits or more.
    if (fraction.size() == 3 && fraction[0] != '0')
        return cs_cardinal_from_digits(fraction);
    return cs_digit_words(fraction);
}

} // namespace

void add_reading(std::vector<ScoredReading>& readings, ScoredReading reading)
{
    if (std::find(readings.begin(), readings.end(), reading) == readings.end())
        readings.push_back(std::move(reading));
}

// npos is the largest size_t, so the minimum is the nearer hit, and it is npos just when neither
// byte occurs.
std::size_t find_either(std::string_view text, char a, char b, std::size_t from)
{
    // Two searches for one byte each are faster than one for either byte.
    return std::min(text.find(a, from), text.find(b, from));
}

std::size_t dash_length_at(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    if (text[i] == '-')
        return 1;
    // U+2013 and U+2014 are E2 80 93 and E2 80 94.
    if (text[i] == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' && (text[i + 2] == '\x93' || text[i + 2] == '\x94'))
        return 3;
    return 0;
}

std::size_t group_separator_length_at(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return 0;
    if (text[i] == ' ' || text[i] == '.')
        return 1;
    // U+00A0 is C2 A0, U+202F is E2 80 AF.
    if (text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0')
        return 2;
    if (text[i] == '\xE2' && i + 2 < text.size() && text[i + 1] == '\x80' && text[i + 2] == '\xAF')
        return 3;
    return 0;
}

// Checks the grouping before it joins the digits: "12 345" gives the groups "12" and "345" and
// reads as 12345, while "1.5" fails because its second group is not three digits long. Separators
// may differ within one number.
std::optional<std::string> cs_grouped_cardinal(std::string_view text)
{
    if (all_ascii_digits(text))
        return cs_cardinal_from_digits(text);
    std::string digits;
    std::size_t i = 0;
    std::size_t group_start = 0;
    bool first = true;
    while (true) {
        // The end of the text counts as a separator of length 0, so the last group is checked by
        // the same code as the others. A trailing separator leaves an empty last group, which
        // fails the size test.
        const std::size_t separator = i < text.size() ? group_separator_length_at(text, i) : 0;
        if (i < text.size() && separator == 0) {
            if (!is_ascii_digit(text[i]))
                return std::nullopt;
            ++i;
            continue;
        }
        const std::string_view group = text.substr(group_start, i - group_start);
        if (first) {
            if (i == text.size() || group.empty() || group.size() > 3 || group[0] == '0')
                return std::nullopt;
            first = false;
        } else if (group.size() != 3) {
            return std::nullopt;
        }
        digits += group;
        if (i == text.size())
            break;
        i += separator;
        group_start = i;
    }
    return cs_cardinal_from_digits(digits);
}

std::optional<std::string> cs_signed_cardinal(std::string_view text)
{
    if (const auto rest = after_minus(text)) {
        auto words = cs_grouped_cardinal(*rest);
        if (!words)
            return std::nullopt;
        return "mínus " + *words;
    }
    return cs_grouped_cardinal(text);
}

std::optional<ScoredReading> cs_decimal_reading(std::string_view text)
{
    std::string sign;
    if (const auto rest = after_minus(text)) {
        sign = "mínus ";
        text = *rest;
    }
    std::string_view whole;
    std::string_view fraction;
    double score = 0.0;
    // A comma is looked for first, so in "1.234,5" the point stays in the whole part as a group
    // separator.
    if (const std::size_t comma = text.find(','); comma != std::string_view::npos) {
        whole = text.substr(0, comma);
        fraction = text.substr(comma + 1);
    } else {
        const std::size_t point = text.find('.');
        if (point == std::string_view::npos)
            return std::nullopt;
        whole = text.substr(0, point);
        fraction = text.substr(point + 1);
        // A point is the weaker sign of a decimal, so its reading scores worse than the 0.0 of a
        // comma. Its whole part must be plain digits, at most three, with no leading zero.
        score = 0.1;
        if (whole.size() > 3 || !all_ascii_digits(whole) || (whole.size() >= 2 && whole[0] == '0'))
            return std::nullopt;
    }
    std::string phrase;
    static constexpr std::string_view small_wholes[] = {"nula celých", "jedna celá", "dvě celé", "tři celé",
                                                        "čtyři celé"};
    // "celá" agrees with the number: 1 to 4 have forms of their own, and other wholes, such as 21,
    // take "celých".
    if (whole.size() == 1 && whole[0] >= '0' && whole[0] <= '4') {
        phrase = small_wholes[whole[0] - '0'];
    } else {
        const auto words = whole.empty() ? std::nullopt : cs_grouped_cardinal(whole);
        if (!words)
            return std::nullopt;
        phrase = *words + " celých";
    }
    const auto fraction_text = fraction_words(fraction);
    if (!fraction_text)
        return std::nullopt;
    return ScoredReading{sign + phrase + " " + *fraction_text, score};
}

// The order matters where both readers accept the text: "1.234" is the decimal 1 and 234 with
// prefer_decimal, and the whole number 1234 without it. "3.14" is a decimal either way, as "14" is
// no full group.
std::optional<ScoredReading> cs_number_reading(std::string_view text, bool prefer_decimal)
{
    if (prefer_decimal) {
        if (auto reading = cs_decimal_reading(text))
            return reading;
        if (auto words = cs_signed_cardinal(text))
            return ScoredReading{std::move(*words), 0.0};
        return std::nullopt;
    }
    if (auto words = cs_signed_cardinal(text))
        return ScoredReading{std::move(*words), 0.0};
    return cs_decimal_reading(text);
}

// The search starts at byte 1, so a leading minus is no split: "-5-10" gives just ("-5", "10").
// The parts are views into text, which must outlive them.
std::vector<std::pair<std::string_view, std::string_view>> cs_dash_splits(std::string_view text)
{
    std::vector<std::pair<std::string_view, std::string_view>> splits;
    // Every dash is '-' or starts with the byte E2.
    if (text.size() < 2 || find_either(text, '-', '\xE2', 1) == std::string_view::npos)
        return splits;
    for (std::size_t i = find_either(text, '-', '\xE2', 1); i != std::string_view::npos;) {
        const std::size_t length = dash_length_at(text, i);
        if (length > 0)
            splits.emplace_back(drop_one_trailing_space(text.substr(0, i)),
                                drop_one_leading_space(text.substr(i + length)));
        // E2 also begins characters that are no dash, such as U+2212; those are stepped over by
        // one byte.
        i = find_either(text, '-', '\xE2', i + std::max<std::size_t>(length, 1));
    }
    return splits;
}

std::optional<std::string> cs_decade_or_range_reading(std::string_view token)
{
    if (const std::string* decade = find_pair(cs_decades(), token))
        return *decade;
    if (auto words = cs_signed_cardinal(token))
        return words;
    // The left side may carry a minus, the right side may not.
    return first_range_reading(token, cs_signed_cardinal, cs_grouped_cardinal);
}

} // namespace tavro::normaliser::cs
