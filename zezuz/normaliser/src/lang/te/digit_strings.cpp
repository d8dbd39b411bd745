// Which written whole numbers the Telugu readers accept: plain digit
// strings, Western (threes) or Indian (twos, then three) comma groups, and
// zero-led strings, which are read digit by digit at an extra weight.

#include "lang/te/telugu.h"

#include "lang/common/code_points.h"
#include "lang/common/numbers.h"

#include <utility>

namespace tavro::normaliser::te {
namespace {

// The digits of a whole text grouped by commas in the Western pattern
// (threes) or the Indian one (twos, the last three), as ASCII digits.
std::optional<std::string> grouped_digits(std::string_view text)
{
    const std::u32string chars = code_point_string(text);
    // A text counts as grouped only if one pattern consumes it to the last code point, so a valid
    // start followed by leftovers gives nothing. The longest head differs because the first group
    // may hold three digits in the Western pattern but two in the Indian one: "123,456" fits the
    // first, "12,34,567" the second.
    for (const auto& [grouping, head] : {std::pair{DigitGrouping::western_threes, std::size_t{3}},
                                         std::pair{DigitGrouping::indian_twos, std::size_t{2}}}) {
        DigitGroupOptions options;
        options.grouping = grouping;
        options.longest_head = head;
        // Zero-led groups pass here; te_scan_number and te_number_cost refuse them afterwards.
        options.leading_zero = true;
        options.ungrouped = false;
        options.native_zero = 0x0C66;
        std::optional<DigitGroups> groups = read_digit_groups(chars, 0, options);
        if (groups && groups->end == chars.size())
            return std::move(groups->digits);
    }
    return std::nullopt;
}

} // namespace

// An empty result means either no comma or a bad grouping. Callers that go on to te_all_digits
// still refuse the second case, because a comma is not a digit.
std::optional<std::string> te_strip_group_commas(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return std::nullopt;
    return grouped_digits(text);
}

bool te_is_plain_integer(std::string_view text)
{
    const std::size_t count = code_point_count(text);
    // The limit counts code points, since a Telugu digit takes three bytes in UTF-8. Eighteen
    // digits also stay within a signed 64-bit integer, whose largest value has nineteen.
    if (count == 0 || count > 18 || !te_all_digits(text))
        return false;
    // "0" alone is a plain number, while "05" is not.
    return count == 1 || !te_is_zero_digit(first_code_point(text));
}

std::optional<ScannedNumber> te_scan_number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    // Text with a comma is settled inside this block, so a bad grouping never reaches the
    // digit-by-digit reading.
    if (text.find(',') != std::string_view::npos) {
        const std::optional<std::string> digits = te_strip_group_commas(text);
        if (!digits || digits->size() > 18 || te_is_zero_digit(first_code_point(text)))
            return std::nullopt;
        return ScannedNumber{text, 0, true, false};
    }
    if (!te_all_digits(text))
        return std::nullopt;
    const std::size_t count = code_point_count(text);
    // This comes before the length limit, so a zero-led string may be longer than eighteen digits:
    // "007" is read digit by digit.
    if (count >= 2 && te_is_zero_digit(first_code_point(text)))
        return ScannedNumber{text, digit_by_digit_extra, false, true};
    if (count > 18)
        return std::nullopt;
    return ScannedNumber{text, 0, false, false};
}

std::string te_scanned_number_words(const ScannedNumber& number)
{
    // Both dereferences rely on the flags set by te_scan_number, which checked the digits or the
    // grouping of this same text.
    if (number.read_as_digits)
        return *te_digit_words(number.text);
    std::string out;
    te_push_cardinal_from_digits(out, number.grouped ? *te_strip_group_commas(number.text) : std::string(number.text));
    return out;
}

std::optional<std::int64_t> te_number_cost(std::string_view text)
{
    if (const std::optional<std::string> digits = te_strip_group_commas(text)) {
        if (!te_is_plain_integer(*digits))
            return std::nullopt;
        return 0;
    }
    if (!te_all_digits(text))
        return std::nullopt;
    // Zero-led strings must be caught before te_is_plain_integer, which would refuse them.
    if (code_point_count(text) > 1 && te_is_zero_digit(first_code_point(text)))
        return digit_by_digit_extra;
    if (!te_is_plain_integer(text))
        return std::nullopt;
    return 0;
}

std::optional<CostedWords> te_number_words_with_cost(std::string_view text)
{
    const std::optional<std::int64_t> cost = te_number_cost(text);
    if (!cost)
        return std::nullopt;
    // te_number_cost gives a non-zero cost only to zero-led strings, so the cost alone selects the
    // digit-by-digit words.
    if (*cost != 0)
        return CostedWords{*te_digit_words(text), *cost};
    std::string words;
    if (const std::optional<std::string> digits = te_strip_group_commas(text))
        te_push_cardinal_from_digits(words, *digits);
    else
        te_push_cardinal_from_digits(words, text);
    return CostedWords{std::move(words), 0};
}

} // namespace tavro::normaliser::te
