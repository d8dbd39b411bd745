#include "lang/or/walk_bounds.h"

#include "lang/common/code_points.h"
#include "lang/common/last_code_point.h"
#include "lang/or/datetime.h"
#include "lang/or/graph_utils.h"
#include "lang/or/measure_money.h"
#include "text/utf8.h"

#include <algorithm>
#include <vector>

namespace tavro::normaliser::odia {
namespace {

// The most digits a grouped number reads.
constexpr std::size_t most_group_digits = 13;

bool joins_sides(char32_t c)
{
    return c == U'-' || c == 0x2013 || c == 0x2014 || c == 0x00D7 || c == U'x' || c == U'X';
}

// A character after which an amount may begin within one word.
bool opens_amount(char32_t c)
{
    return joins_sides(c) || c == U'~' || c == U'±' || c == 0x2212 || c == U'$' || (c >= 0x00A2 && c <= 0x00A5) ||
           c == 0x058F || c == 0x09F3 || c == 0x0E3F || (c >= 0x20A0 && c <= 0x20CF);
}

bool is_connector(std::string_view word)
{
    if (word == "to" || (code_point_count(word) == 1 && joins_sides(first_code_point(word))))
        return true;
    const auto& months = or_month_names();
    if (std::find(months.begin(), months.end(), word) != months.end())
        return true;
    const auto& currencies = or_currency_rows();
    return std::any_of(currencies.begin(), currencies.end(),
                       [word](const OrCurrencyRow& row) { return row.symbol == word; });
}

bool digits_or_commas(std::string_view word)
{
    bool digit = false;
    for (std::size_t i = 0; i < word.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(word, i, length);
        if (or_is_digit(c))
            digit = true;
        else if (c != U',')
            return false;
        i += length;
    }
    return digit;
}

// The byte where the word's trailing digits and commas begin.
std::size_t trailing_digits_start(std::string_view word)
{
    std::size_t start = word.size();
    while (start > 0) {
        std::size_t i = start - 1;
        while (i > 0 && is_continuation_byte(word[i]))
            --i;
        std::size_t length = 0;
        const char32_t c = decode_at(word, i, length);
        if (!or_is_digit(c) && c != U',')
            break;
        start = i;
    }
    return start;
}

// Group lengths of a text of digits and commas; none for an empty group.
bool add_groups(std::string_view text, std::vector<std::size_t>& groups)
{
    for (;;) {
        const std::size_t at = std::min(text.find(','), text.size());
        const std::string_view group = text.substr(0, at);
        if (group.empty())
            return false;
        groups.push_back(code_point_count(group));
        if (at == text.size())
            return true;
        text.remove_prefix(at + 1);
    }
}

bool may_grow(const std::vector<std::size_t>& groups)
{
    std::size_t digits = 0;
    for (const std::size_t g : groups)
        digits += g;
    if (digits >= most_group_digits)
        return false;
    if (groups.size() == 1)
        return true;
    const auto rest_all = [&](std::size_t width) {
        return std::all_of(groups.begin() + 1, groups.end(), [width](std::size_t g) { return g == width; });
    };
    return (groups[0] <= 3 && rest_all(3)) || (groups[0] <= 2 && rest_all(2));
}

} // namespace

bool or_digit_word_may_follow(std::string_view text)
{
    if (text.starts_with('+') || text.starts_with('('))
        return true;
    std::vector<std::string_view> words;
    for (std::size_t from = 0; from < text.size();) {
        const std::size_t at = text.find(' ', from);
        words.push_back(text.substr(from, at - from));
        from = at + 1;
    }
    const std::string_view last = words.back();
    if (last.empty())
        return false;
    if (is_connector(last) || joins_sides(last_code_point(last)))
        return true;
    // The digit group run that ends the text, from its first word on.
    std::size_t first = words.size() - 1;
    if (digits_or_commas(words[first])) {
        while (first > 0 && digits_or_commas(words[first - 1]))
            --first;
        // A word that ends in digits after a sign or a currency opens it.
        if (first > 0 && trailing_digits_start(words[first - 1]) < words[first - 1].size())
            --first;
    }
    std::vector<std::size_t> groups;
    const std::string_view head = words[first];
    const std::size_t digits_start = trailing_digits_start(head);
    if (digits_start == head.size())
        return false;
    if (digits_start > 0) {
        // An amount that begins inside its word: at the span's start, or
        // after a sign, a currency or a joining mark.
        std::size_t i = digits_start - 1;
        while (i > 0 && is_continuation_byte(head[i]))
            --i;
        std::size_t length = 0;
        if (first != 0 && !opens_amount(decode_at(head, i, length)))
            return false;
    } else if (first != 0 && !is_connector(words[first - 1])) {
        return false;
    }
    if (!add_groups(head.substr(digits_start), groups))
        return false;
    for (std::size_t k = first + 1; k < words.size(); ++k)
        if (!add_groups(words[k], groups))
            return false;
    return may_grow(groups);
}

} // namespace tavro::normaliser::odia
