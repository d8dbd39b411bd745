/*
 * Turns number-like text into Dutch readings, each with a penalty. nl_numeric_readings is the
 * strict reader of whole numbers; the decimal, list and range readings cut the text at their own
 * marks and pass it the pieces. An empty result means the text is refused, and a refused piece
 * removes whatever would have been built from it.
 */
#include "lang/nl/numeric.h"

#include "lang/nl/cardinal.h"
#include "lang/nl/tables.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <string>

namespace tavro::normaliser::nl {
namespace {

constexpr double whole_number = 1.0;
constexpr double digit_by_digit = 1.2;
constexpr double leading_zeros = 1.05;
constexpr double list_of_numbers = 0.95;
constexpr double number_range = 0.98;

Readings fraction_part_readings(std::string_view fraction)
{
    Readings out;
    out.push_back({nl_digit_words(fraction), fraction.size() == 1 ? 1.0 : 1.05});
    if (fraction.size() == 1 && fraction[0] != '0') {
        out.push_back({std::string(nl_unit_word(static_cast<unsigned>(fraction[0] - '0'))), 0.98});
    } else if (fraction.size() == 2 && fraction[0] == '0') {
        out.push_back({"nul " + std::string(nl_unit_word(static_cast<unsigned>(fraction[1] - '0'))), 0.98});
    } else if (fraction.size() == 2) {
        out.push_back({*nl_spell_cardinal(fraction), 0.98});
    }
    return out;
}

} // namespace

std::string nl_digit_words(std::string_view digits)
{
    std::string out;
    for (char c : digits) {
        if (!out.empty())
            out += ' ';
        out += nl_unit_word(static_cast<unsigned>(c - '0'));
    }
    return out;
}

std::optional<std::string> nl_leading_zero_words(std::string_view digits)
{
    // The npos test has to come before the subtraction, which would wrap for a text of zeros
    // alone. "012" leaves two digits after its zero and is read; "0123" leaves three and is not.
    const std::size_t zeros = digits.find_first_not_of('0');
    if (!is_ascii_digits(digits) || zeros == 0 || zeros == std::string_view::npos || digits.size() - zeros > 2)
        return std::nullopt;
    std::string words;
    for (std::size_t i = 0; i < zeros; ++i)
        words += "nul ";
    words += *nl_spell_cardinal(digits.substr(zeros));
    return words;
}

Readings nl_numeric_readings(std::string_view text)
{
    if (text.find_first_of(". ") == std::string_view::npos) {
        if (text.size() > 12 || !is_ascii_digits(text) || (text.size() > 1 && text[0] == '0'))
            return {};
        return nl_cardinal_readings(text);
    }
    const std::vector<std::string_view> groups = split_at_any(text, ". ");
    // Four groups of three digits keep to the same 12-digit limit as the plain form.
    if (groups.size() > 4)
        return {};
    std::string digits;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const std::string_view group = groups[i];
        // "12.345" fits, but "1.23" fails on its last group and "0.123" on its first.
        const bool fits = i == 0 ? group.size() >= 1 && group.size() <= 3 && group[0] != '0' : group.size() == 3;
        if (!fits || !is_ascii_digits(group))
            return {};
        digits += group;
    }
    return nl_cardinal_readings(digits);
}

Readings nl_decimal_readings(std::string_view text)
{
    std::string_view prefix;
    double sign_penalty = 1.0;
    std::string_view rest = text;
    if (const auto unsigned_part = strip_minus(text)) {
        rest = *unsigned_part;
        prefix = "min ";
        sign_penalty = 0.99;
    }
    // Cutting at the last mark leaves earlier full stops as grouping: "1.234,5" becomes "1.234"
    // and "5".
    const std::size_t separator = rest.find_last_of(",.");
    if (separator == std::string_view::npos || !is_ascii_digits(rest.substr(separator + 1)))
        return {};
    // "1.234" is also a grouped whole number, so a full stop as decimal mark costs 0.1 more than a
    // comma.
    const double separator_penalty = rest[separator] == '.' ? 0.1 : 0.0;
    const Readings wholes = nl_numeric_readings(rest.substr(0, separator));
    const Readings fractions = fraction_part_readings(rest.substr(separator + 1));
    Readings out;
    for (const Reading& whole : wholes)
        for (const Reading& fraction : fractions)
            out.push_back({std::string(prefix) + whole.text + " komma " + fraction.text,
                           ((fraction.penalty + whole.penalty) + sign_penalty) + separator_penalty});
    return out;
}

Readings nl_number_token_readings(std::string_view text)
{
    Readings out;
    for (Reading& r : nl_numeric_readings(text))
        out.push_back({std::move(r.text), r.penalty + whole_number});
    if (const auto unsigned_part = strip_minus(text))
        for (Reading& r : nl_numeric_readings(*unsigned_part))
            out.push_back({"min " + r.text, r.penalty + whole_number});
    // There is no 12-digit limit here, so a longer run of digits still gets a reading. "012" gets
    // "nul een twee" at 1.2 and "nul twaalf" at 1.05.
    if (text.size() >= 2 && is_ascii_digits(text)) {
        out.push_back({nl_digit_words(text), digit_by_digit});
        if (auto words = nl_leading_zero_words(text))
            out.push_back({std::move(*words), leading_zeros});
    }
    const std::vector<std::string_view> pieces = split_at_any(text, ",");
    if (pieces.size() >= 3) {
        // The empty seed carries the list penalty once and takes the first number without a
        // joiner. One piece that is no number empties the list.
        Readings list{{std::string(), list_of_numbers}};
        for (std::string_view piece : pieces)
            list = combine_readings(list, nl_numeric_readings(piece), ", ");
        out.insert(out.end(), list.begin(), list.end());
    }
    for (const auto& [left_text, right_text] : dash_splits(text)) {
        const Readings left = nl_numeric_readings(left_text);
        if (left.empty())
            continue;
        // The values are compared only once both sides are known to be one or two digits, so
        // std::stoi cannot overflow. "10-12" rises and becomes "tien tot twaalf".
        const Readings right = nl_numeric_readings(right_text);
        // A range rises; "2-0" and "1-1" are a score, "twee-nul".
        const bool score = left_text.size() <= 2 && right_text.size() <= 2 && is_ascii_digits(left_text) &&
                           is_ascii_digits(right_text) && std::stoi(std::string(left_text)) >= std::stoi(std::string(right_text));
        for (const Reading& l : left)
            for (const Reading& r : right)
                out.push_back({l.text + (score ? "-" : " tot ") + r.text, l.penalty + number_range + r.penalty});
    }
    return out;
}

} // namespace tavro::normaliser::nl
