// Which written whole numbers the Telugu readers accept: plain digit
// strings, Western (threes) or Indian (twos, then three) comma groups, and
// zero-led strings, which are read digit by digit at an extra weight.

#include "lang/te/telugu.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::te {
namespace {

std::vector<std::string_view> split_commas(std::string_view text)
{
    std::vector<std::string_view> groups;
    std::size_t start = 0;
    for (std::size_t comma = text.find(','); comma != std::string_view::npos; comma = text.find(',', start)) {
        groups.push_back(text.substr(start, comma - start));
        start = comma + 1;
    }
    groups.push_back(text.substr(start));
    return groups;
}

bool grouping_holds(const std::vector<std::string_view>& groups)
{
    const std::size_t head = te_char_count(groups.front());
    if (!te_all_digits(groups.front()))
        return false;
    bool western = head >= 1 && head <= 3;
    bool indian = head >= 1 && head <= 2;
    for (std::size_t i = 1; i < groups.size(); ++i) {
        const std::size_t size = te_char_count(groups[i]);
        if (!te_all_digits(groups[i]))
            return false;
        western = western && size == 3;
        const bool last = i + 1 == groups.size();
        indian = indian && size == (last ? 3u : 2u);
    }
    return western || indian;
}

std::string without_commas(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text)
        if (c != ',')
            out += c;
    return out;
}

} // namespace

std::optional<std::string> te_strip_group_commas(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return std::nullopt;
    if (!grouping_holds(split_commas(text)))
        return std::nullopt;
    return without_commas(text);
}

bool te_is_plain_integer(std::string_view text)
{
    const std::size_t count = te_char_count(text);
    if (count == 0 || count > 18 || !te_all_digits(text))
        return false;
    return count == 1 || !te_is_zero_digit(te_first_char(text));
}

std::optional<ScannedNumber> te_scan_number(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    if (text.find(',') != std::string_view::npos) {
        if (!grouping_holds(split_commas(text)) || te_is_zero_digit(te_first_char(text)))
            return std::nullopt;
        if (te_char_count(text) - static_cast<std::size_t>(std::count(text.begin(), text.end(), ',')) > 18)
            return std::nullopt;
        return ScannedNumber{text, 0, true, false};
    }
    if (!te_all_digits(text))
        return std::nullopt;
    const std::size_t count = te_char_count(text);
    if (count >= 2 && te_is_zero_digit(te_first_char(text)))
        return ScannedNumber{text, digit_by_digit_extra, false, true};
    if (count > 18)
        return std::nullopt;
    return ScannedNumber{text, 0, false, false};
}

std::string te_scanned_number_words(const ScannedNumber& number)
{
    if (number.read_as_digits)
        return *te_digit_words(number.text);
    std::string out;
    te_push_cardinal_from_digits(out, number.grouped ? without_commas(number.text) : number.text);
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
    if (te_char_count(text) > 1 && te_is_zero_digit(te_first_char(text)))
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
