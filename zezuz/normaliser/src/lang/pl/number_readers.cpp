/*
 * Checks and reads numbers as they are written, leaving the words for cardinals to
 * pl_cardinal_words. Grouped numbers are first reduced to bare digits by group_digits, and
 * decimals are cut at their mark, with each side read separately. pl_can_read_cardinal applies the
 * same shape and size rules without building words, so a change to what the readers accept has to
 * be made in both places.
 */
#include "lang/pl/number_readers.h"

#include "lang/common/spoken_digits.h"
#include "lang/pl/number_words.h"
#include "text/ascii_chars.h"

#include <array>
#include <cstdint>

namespace tavro::normaliser::pl {
namespace {

// These signs take more than one byte in UTF-8, so they are compared as strings and skipped by
// their size.
constexpr std::string_view nbsp = "\u00A0";
constexpr std::string_view minus_sign = "\u2212";
constexpr std::string_view plus_minus = "\u00B1";

constexpr std::array<std::string_view, 10> digit_names{"zero",  "jeden", "dwa",    "trzy",  "cztery",
                                                       "pięć", "sześć", "siedem", "osiem", "dziewięć"};

bool has_space(std::string_view span)
{
    return span.find(' ') != std::string_view::npos || span.find(nbsp) != std::string_view::npos;
}

// The digits of a grouped number, separators left out; none when its shape
// is not one head of one to three digits (no leading zero) and one to three
// groups of three.
std::optional<std::string> group_digits(std::string_view span, bool dots_allowed)
{
    // For "12 345" the head closes with two digits, the space makes groups 1, and the end finds
    // three digits in the last group, giving "12345".
    std::string digits;
    std::size_t groups = 0;
    std::size_t in_group = 0;
    bool separated = false;
    for (std::size_t i = 0; i < span.size();) {
        const char c = span[i];
        std::size_t separator = 0;
        if (c == ' ' || (dots_allowed && c == '.'))
            separator = 1;
        else if (span.substr(i, nbsp.size()) == nbsp)
            separator = nbsp.size();
        if (separator != 0) {
            const bool head = groups == 0;
            // An empty group means a leading or doubled separator. The head may have one to three
            // digits, but each later group must have exactly three by the time a separator closes
            // it.
            if (in_group == 0 || (head ? in_group > 3 : in_group != 3))
                return std::nullopt;
            ++groups;
            in_group = 0;
            separated = true;
            i += separator;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        if (groups == 0 && in_group == 0 && c == '0')
            return std::nullopt;
        digits += c;
        ++in_group;
        ++i;
    }
    // No separator closes the last group, so it is checked here, which also refuses a trailing
    // separator. Three groups after the head make at most 12 digits, the most pl_cardinal_words
    // takes.
    if (!separated || in_group != 3 || groups > 3)
        return std::nullopt;
    return digits;
}

} // namespace

// The sign words end in a space, ready to be put before the number. One space is skipped after "~"
// and the plus-minus sign but not after a minus: "~ 5" leaves "5", "- 5" leaves " 5".
SignSplit pl_split_sign(std::string_view span)
{
    const auto after = [&](std::string_view sign, bool skip_space) {
        std::string_view rest = span.substr(sign.size());
        if (skip_space && !rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        return rest;
    };
    if (span.starts_with('-'))
        return {span.substr(1), "minus "};
    if (span.starts_with(minus_sign))
        return {span.substr(minus_sign.size()), "minus "};
    if (span.starts_with('~'))
        return {after("~", true), "około "};
    if (span.starts_with(plus_minus))
        return {after(plus_minus, true), "plus minus "};
    return {span, ""};
}

std::optional<std::string> pl_digit_words(std::string_view span) { return spoken_digits(span, digit_names); }

std::optional<std::string> pl_grouped_cardinal_words(std::string_view span, bool feminine, bool genitive,
                                                     bool dots_allowed)
{
    // group_digits itself would accept mixed separators, so "1.234 567" has to be turned away
    // here.
    if (span.find('.') != std::string_view::npos && has_space(span))
        return std::nullopt;
    if (is_ascii_digits(span))
        return pl_cardinal_words(span, feminine, genitive);
    const auto digits = group_digits(span, dots_allowed);
    if (!digits)
        return std::nullopt;
    return pl_cardinal_words(*digits, feminine, genitive);
}

bool pl_is_number_text(std::string_view span)
{
    return pl_can_read_cardinal(span, false);
}

bool pl_can_read_cardinal(std::string_view span, bool genitive)
{
    if (span.empty())
        return false;
    std::string_view digits = span;
    // Declared outside the branch because digits becomes a view into it and is read after the
    // branch ends.
    std::optional<std::string> grouped;
    if (!is_ascii_digits(span)) {
        if (span.find('.') != std::string_view::npos && has_space(span))
            return false;
        grouped = group_digits(span, true);
        if (!grouped)
            return false;
        digits = *grouped;
    }
    // The same limits as in pl_cardinal_words. Twelve digits also keep the value below well within
    // 64 bits.
    if (digits.size() > 12 || (digits.size() > 1 && digits.front() == '0'))
        return false;
    std::uint64_t value = 0;
    for (char c : digits)
        value = value * 10 + static_cast<unsigned>(c - '0');
    // The genitive is read only below a million: "999 999" passes and "1 000 000" does not.
    return !genitive || value < 1'000'000;
}

std::optional<Decimal> pl_decimal_words(std::string_view span)
{
    // A comma takes precedence as the decimal mark, which leaves full stops free to group the
    // whole part: "1.234,5" is read at cost 0. When a full stop is the mark, dots may not group,
    // so "1.234.5" gets no reading.
    std::size_t mark = span.find(',');
    double cost = 0;
    bool dots = true;
    if (mark == std::string_view::npos) {
        mark = span.rfind('.');
        if (mark == std::string_view::npos)
            return std::nullopt;
        cost = 0.2;
        dots = false;
    }
    const std::string_view integer = span.substr(0, mark);
    const std::string_view fraction = span.substr(mark + 1);
    if (fraction == "0")
        return std::nullopt;
    const auto whole = pl_grouped_cardinal_words(integer, false, false, dots);
    if (!whole)
        return std::nullopt;
    // A short fraction is read as one number, "3,14" with "czternaście". A leading zero or more
    // than three digits calls for single digits: "3,05" ends in "zero pięć".
    const bool by_digit = fraction.size() > 3 || (fraction.size() > 1 && fraction.front() == '0');
    const auto part = by_digit ? pl_digit_words(fraction) : pl_cardinal_words(fraction, false, false);
    if (!part)
        return std::nullopt;
    return Decimal{*whole + " przecinek " + *part, cost};
}

} // namespace tavro::normaliser::pl
