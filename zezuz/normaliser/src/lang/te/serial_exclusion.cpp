// The serial reader's guard: written forms that belong to other classes
// (letters with hyphens, dimensions, ordinals, era years, decades, money,
// dotted dates and addresses, measures) are left to their own readers.

#include "built_once.h"
#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/te/serial.h"
#include "lang/te/tables.h"
#include "lang/te/telugu.h"
#include "text/ascii_chars.h"

#include <array>
#include <vector>

namespace tavro::normaliser::te {
namespace {

// Decides whether a written form belongs to another class, in which case the serial reader offers
// nothing. te_serial_excluded decodes the text once and runs shape tests on the code points,
// stopping at the first that fits; money and measure also compare table keys in UTF-8 bytes. Those
// two find their keys through an index built from the currency and unit tables and shared between
// calls, so they look at the buckets for the text's first or last character instead of at whole
// tables.
struct ExclusionIndex {
    TeCharIndex currency_by_first;
    TeCharIndex currency_by_last;
    TeCharIndex units_by_last;
};

const ExclusionIndex& exclusion_index()
{
    static const BuiltOnce<ExclusionIndex> index([] {
        ExclusionIndex built{te_index_by_first_char(te_currency_plural()), te_index_by_last_char(te_currency_plural()),
                             te_index_by_last_char(te_units_singular())};
        // Rate units join the buckets of the ordinary units, so measure finds both in one lookup.
        // The index keeps pointers into the tables, which must therefore stay alive and in place.
        for (const TePair& pair : te_rate_units_singular())
            built.units_by_last[last_code_point(pair.written)].push_back(&pair);
        return built;
    });
    return index.get();
}

bool all_of_text(std::u32string_view text, bool (*test)(char32_t))
{
    for (const char32_t c : text)
        if (!test(c))
            return false;
    return true;
}

bool digits_only(std::u32string_view text)
{
    return !text.empty() && all_of_text(text, [](char32_t c) { return te_is_digit(c); });
}

// "1990" and "2100" fit; "1995" does not, because its last digit is not zero.
bool decade_year(std::u32string_view year)
{
    return year.size() == 4 && digits_only(year) && (te_digit(year[0]) == 1u || te_digit(year[0]) == 2u) &&
           te_is_zero_digit(year[3]);
}

bool letters_and_joiners(std::u32string_view text)
{
    return all_of_text(text, [](char32_t c) { return is_ascii_letter(c) || c == U'-' || c == U'/'; });
}

bool dimension(std::u32string_view text)
{
    const std::size_t x = text.find_first_of(U"xX");
    if (x == std::u32string_view::npos || x == 0 || x + 1 == text.size())
        return false;
    return digits_only(text.substr(0, x)) && digits_only(text.substr(x + 1));
}

// The whole text before the suffix has to be digits, and there must be some: with the suffix "వ",
// "12వ" fits but "A12వ" and a lone "వ" do not.
bool ends_after_digits(std::u32string_view text, std::u32string_view suffix)
{
    return text.size() > suffix.size() && text.ends_with(suffix) && digits_only(text.substr(0, text.size() - suffix.size()));
}

bool money(std::string_view text, std::u32string_view chars)
{
    const auto digits_after = [&](std::string_view key) {
        return text.starts_with(key) && te_all_digits(text.substr(key.size()));
    };
    const auto digits_before = [&](std::string_view key) {
        return text.ends_with(key) && te_all_digits(text.substr(0, text.size() - key.size()));
    };
    // The bucket for the first character holds the keys that can stand before the digits, the one
    // for the last character those that can follow them.
    for (const TeCharIndex* index : {&exclusion_index().currency_by_first, &exclusion_index().currency_by_last}) {
        const char32_t c = index == &exclusion_index().currency_by_first ? chars.front() : chars.back();
        if (const std::vector<const TePair*>* keys = te_index_bucket(*index, c))
            for (const TePair* key : *keys)
                if (digits_after(key->written) || digits_before(key->written))
                    return true;
    }
    return false;
}

bool dotted_numbers(std::u32string_view text)
{
    std::vector<std::u32string_view> parts;
    std::size_t start = 0;
    for (std::size_t dot = text.find(U'.'); dot != std::u32string_view::npos; dot = text.find(U'.', start)) {
        parts.push_back(text.substr(start, dot - start));
        start = dot + 1;
    }
    parts.push_back(text.substr(start));
    // Three parts are a date when they have one or two, one or two, and four digits: "12.10.2024"
    // fits, while "2.10.1" is left for the version reader.
    if (parts.size() == 3)
        return parts[0].size() >= 1 && parts[0].size() <= 2 && digits_only(parts[0]) && parts[1].size() >= 1 &&
               parts[1].size() <= 2 && digits_only(parts[1]) && parts[2].size() == 4 && digits_only(parts[2]);
    if (parts.size() == 4) {
        for (const std::u32string_view part : parts)
            if (part.empty() || part.size() > 3 || !all_of_text(part, [](char32_t c) { return c >= U'0' && c <= U'9'; }))
                return false;
        return true;
    }
    return false;
}

bool measure(std::string_view text, std::u32string_view chars)
{
    const std::vector<const TePair*>* keys = te_index_bucket(exclusion_index().units_by_last, chars.back());
    if (keys == nullptr)
        return false;
    for (const TePair* key : *keys) {
        if (text.size() <= key->written.size() || !text.ends_with(key->written))
            continue;
        const std::u32string number = code_point_string(text.substr(0, text.size() - key->written.size()));
        if (digits_only(number))
            return true;
        const std::size_t dash = number.find_first_of(U"-–");
        // Another key may still fit: for "5km" a key "m" would leave "5k", while a key "km" leaves
        // "5".
        if (dash == std::u32string::npos)
            continue;
        // Wrapping number in a view first keeps both halves pointing into it; substr on the string
        // itself would give temporaries.
        const std::u32string_view left = std::u32string_view(number).substr(0, dash);
        const std::u32string_view right = std::u32string_view(number).substr(dash + 1);
        if (digits_only(left) && digits_only(right))
            return true;
    }
    return false;
}

} // namespace

bool te_serial_excluded(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    // An empty text ends here, since letters_and_joiners accepts it, so money and measure can read
    // the first and last character.
    if (letters_and_joiners(chars) || dimension(chars) || ends_after_digits(chars, U"\u0C35"))
        return true;
    // Spellings that end alike are listed apart because the rest must be digits: in "500BCE" the
    // suffix "CE" leaves "500B", and "BCE" is what fits.
    for (const std::u32string_view era : {std::u32string_view(U"క్రీ.శ."), std::u32string_view(U"క్రీ.శ"),
                                          std::u32string_view(U"క్రీశ"), std::u32string_view(U"క్రీ.పూ."),
                                          std::u32string_view(U"క్రీ.పూ"), std::u32string_view(U"క్రీపూ"),
                                          std::u32string_view(U"CE"), std::u32string_view(U"BCE"),
                                          std::u32string_view(U"AD"), std::u32string_view(U"BC")})
        if (ends_after_digits(chars, era))
            return true;
    for (const std::u32string_view suffix : {std::u32string_view(U"s"), std::u32string_view(U"ల"),
                                             std::u32string_view(U"లలో")})
        if (chars.ends_with(suffix) && decade_year(std::u32string_view(chars).substr(0, chars.size() - suffix.size())))
            return true;
    return money(text, chars) || dotted_numbers(chars) || measure(text, chars);
}

} // namespace tavro::normaliser::te
