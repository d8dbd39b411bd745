/*
 * Recognises written telephone numbers and returns a weighted reading for each pattern that fits:
 * mobile, landline, or a number with a country code after a plus sign. The patterns are tested
 * independently, so one text can yield several readings or none. Checks run on code points rather
 * than bytes, because Tamil digits take several bytes in UTF-8. Separators are used only to judge
 * the shape; the spoken text is built from the digits alone.
 */
#include "lang/ta/identifiers.h"

#include "lang/common/code_points.h"
#include "lang/ta/date_time.h"
#include "lang/ta/number.h"
#include "lang/ta/text.h"

namespace tavro::normaliser::ta {
namespace {

// Two separators in a row, or one at either end, produce an empty group, which then fails the size
// check in grouped_as.
std::vector<std::u32string_view> groups_of(std::u32string_view text)
{
    std::vector<std::u32string_view> groups;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
        if (i == text.size() || text[i] == U' ' || text[i] == U'-') {
            groups.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    return groups;
}

bool all_digit_chars(std::u32string_view text)
{
    for (char32_t c : text)
        if (!is_digit(c))
            return false;
    return true;
}

std::string digits_of(std::u32string_view text)
{
    std::string out;
    for (char32_t c : text)
        if (is_digit(c))
            append_utf8(out, c);
    return out;
}

std::string number_part(std::string_view digits)
{
    // The spelled result is dereferenced unchecked, so digits must hold nothing but digits; the
    // callers here pass at least six.
    return field_text("number_part", *ta_spell_digits(digits) + " ");
}

bool grouped_as(const std::vector<std::u32string_view>& groups, std::initializer_list<std::size_t> sizes)
{
    if (groups.size() != sizes.size())
        return false;
    std::size_t i = 0;
    for (std::size_t size : sizes) {
        if (groups[i].size() != size || !all_digit_chars(groups[i]))
            return false;
        ++i;
    }
    return true;
}

// Matches a trunk code of three to six digits starting with zero in parentheses, an optional
// space, then six to eight digits: "(044) 2345678" has the trunk "044" and seven digits after it.
bool parenthesised_trunk(std::u32string_view text)
{
    if (text.empty() || text[0] != U'(')
        return false;
    const std::size_t close = text.find(U')');
    if (close == std::u32string_view::npos)
        return false;
    const std::u32string_view trunk = text.substr(1, close - 1);
    if (trunk.size() < 3 || trunk.size() > 6 || !all_digit_chars(trunk) || digit_of(trunk[0]) != 0)
        return false;
    std::u32string_view rest = text.substr(close + 1);
    if (!rest.empty() && rest[0] == U' ')
        rest.remove_prefix(1);
    return rest.size() >= 6 && rest.size() <= 8 && all_digit_chars(rest);
}

// Digits and single separators, each between two digits.
bool separated_digits(std::u32string_view text)
{
    if (text.empty() || !is_digit(text.front()) || !is_digit(text.back()))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (is_digit(c))
            continue;
        // Both neighbours exist, because the first and last characters were already found to be
        // digits.
        if ((c != U' ' && c != U'-' && c != U'.') || !is_digit(text[i - 1]) || !is_digit(text[i + 1]))
            return false;
    }
    return true;
}

} // namespace

std::vector<TaReading> ta_telephone_readings(std::string_view written)
{
    std::vector<TaReading> out;
    const std::u32string chars = code_point_string(written);
    const std::u32string_view text(chars);
    const std::string digits = digits_of(text);
    const std::u32string digit_chars = code_point_string(digits);
    const std::size_t n = digit_chars.size();
    const unsigned d0 = n > 0 ? digit_of(digit_chars[0]) : 0, d1 = n > 1 ? digit_of(digit_chars[1]) : 0;
    // Ten digits starting with 6 to 9, or the same after a leading zero.
    const bool mobile = (n == 10 && d0 >= 6) || (n == 11 && d0 == 0 && d1 >= 6);
    const auto groups = groups_of(text);
    if (mobile) {
        const bool plain = text.find_first_of(U" -") == std::u32string_view::npos && all_digit_chars(text);
        // Grouping counts only without the leading zero: "98765 43210" fits 5 and 5,
        // "987-654-3210" fits 3, 3 and 4.
        const bool grouped = d0 != 0 && (grouped_as(groups, {5, 5}) || grouped_as(groups, {3, 3, 4}));
        if (plain || grouped)
            out.push_back({number_part(digits), -0.2});
    }
    bool landline = parenthesised_trunk(text);
    // Without parentheses, ten to twelve digits from a leading zero may hold one separator at
    // most, as in "044-23456789". An unbroken "09876543210" passes this test and the mobile one,
    // so it gets both readings.
    if (!landline && (n >= 10 && n <= 12) && d0 == 0) {
        std::size_t separators = 0;
        bool only = true;
        for (char32_t c : text) {
            if (c == U' ' || c == U'-' || c == U'.')
                ++separators;
            else if (!is_digit(c))
                only = false;
        }
        landline = only && separators <= 1;
    }
    if (landline)
        out.push_back({number_part(digits), 0.8});
    if (!text.empty() && text[0] == U'+') {
        // The length of the country code is not known, so each split that fits is offered. "+91
        // 98765 43210" gives code 9 with eleven digits left and code 91 with ten; at three
        // characters the code would include the space and is passed over.
        for (std::size_t k = 1; k <= 3; ++k) {
            if (text.size() < 1 + k)
                break;
            const std::u32string_view code = text.substr(1, k);
            if (!all_digit_chars(code))
                continue;
            std::u32string_view rest = text.substr(1 + k);
            if (!rest.empty() && (rest[0] == U' ' || rest[0] == U'-'))
                rest.remove_prefix(1);
            const std::string rest_digits = digits_of(rest);
            const std::size_t m = code_point_count(rest_digits);
            if (rest.empty() || m < 6 || m > 12 || !separated_digits(rest))
                continue;
            std::string code_digits;
            for (char32_t c : code)
                append_utf8(code_digits, c);
            out.push_back({field_text("country_code", "பிளஸ் " + *ta_spell_digits(code_digits) + " ") + " " +
                               number_part(rest_digits),
                           0.7});
        }
    }
    return out;
}

} // namespace tavro::normaliser::ta
