#include "lang/common/dot_decimals.h"

#include "lang/common/letters.h"
#include "lang/common/span_white.h"
#include "text/ascii_chars.h"

#include <string_view>
#include <utility>

namespace tavro::normaliser {
namespace {

using Chars = std::span<const char32_t>;

// The signs after a number that make it an amount of them, in any language.
constexpr std::u32string_view signs = U"%\u2030\u00B0\u2103\u2109\u20AC$\u00A3\u00A5";

// A minus sign right before pos that starts a word of its own ("-42.1").
bool minus_before(Chars chars, std::size_t pos)
{
    if (pos == 0 || chars[pos - 1] != U'-')
        return false;
    return pos == 1 || is_span_white(chars[pos - 2]) || chars[pos - 2] == U'(';
}

bool unit_after(Chars chars, std::size_t end, bool (*unit_at)(Chars, std::size_t))
{
    std::size_t at = end;
    if (at < chars.size() && (chars[at] == U' ' || chars[at] == U'\u00A0'))
        ++at;
    if (at >= chars.size())
        return false;
    return signs.find(chars[at]) != std::u32string_view::npos || unit_at(chars, at);
}

// "6.30 h" is a clock time: minutes of two digits before an hour's "h".
bool clock_before_h(Chars chars, std::size_t dot, std::size_t end)
{
    if (end - dot != 3 || chars[dot + 1] > U'5')
        return false;
    std::size_t at = end;
    if (at < chars.size() && (chars[at] == U' ' || chars[at] == U'\u00A0'))
        ++at;
    return at < chars.size() && chars[at] == U'h' && (at + 1 >= chars.size() || !is_alnum_any_script(chars[at + 1]));
}

} // namespace

bool table_key_at(const WordTable& table, std::span<const char32_t> chars, std::size_t pos)
{
    PrefixWalk walk = word_table_prefix_walk(table, chars, pos);
    while (const auto match = word_table_prefix_next(walk)) {
        const std::size_t end = pos + match->consumed;
        if (end >= chars.size() || !is_alnum_any_script(chars[end]))
            return true;
    }
    return false;
}

std::optional<CodePoints> rewrite_dot_decimals(std::span<const char32_t> chars, bool (*unit_at)(Chars, std::size_t))
{
    // The full stop and end of a decimal's shape starting at i, or none.
    const auto decimal_at = [&](std::size_t i) -> std::optional<std::pair<std::size_t, std::size_t>> {
        const bool led = i == 0 || !(is_alnum_any_script(chars[i - 1]) ||
                                     std::u32string_view(U".,:/").find(chars[i - 1]) != std::u32string_view::npos);
        std::size_t dot = i;
        while (dot < chars.size() && is_ascii_digit(chars[dot]))
            ++dot;
        // "0600.1" is a clock's or a code's digits, not a number's.
        if (!led || dot == i || dot >= chars.size() || chars[dot] != U'.' || (chars[i] == U'0' && dot - i > 1))
            return std::nullopt;
        std::size_t end = dot + 1;
        while (end < chars.size() && is_ascii_digit(chars[end]))
            ++end;
        const std::size_t fraction = end - dot - 1;
        // More of a number after it ("1.2.3", "1.5,2", "1.1/2") is no such decimal.
        const bool more = end + 1 < chars.size() && (chars[end] == U'.' || chars[end] == U',' || chars[end] == U'/') &&
                          is_ascii_digit(chars[end + 1]);
        if (fraction == 0 || fraction == 3 || more || clock_before_h(chars, dot, end))
            return std::nullopt;
        return std::pair{dot, end};
    };
    const auto unit_follows = [&](std::size_t end) { return unit_after(chars, end, unit_at); };
    const auto value = [&](std::size_t start, std::size_t end) {
        double whole = 0;
        double scale = 0;
        for (std::size_t k = start; k < end; ++k) {
            if (chars[k] == U'.') {
                scale = 1;
                continue;
            }
            const double digit = static_cast<double>(chars[k] - U'0');
            if (scale == 0) {
                whole = whole * 10 + digit;
            } else {
                scale /= 10;
                whole += digit * scale;
            }
        }
        return whole;
    };
    std::optional<CodePoints> out;
    std::size_t copied = 0;
    std::size_t paired_second = chars.size() + 1; // where the second of a range just read starts
    for (std::size_t i = 0; i < chars.size(); ++i) {
        if (!is_ascii_digit(chars[i]))
            continue;
        const auto decimal = decimal_at(i);
        if (!decimal) {
            while (i + 1 < chars.size() && is_ascii_digit(chars[i + 1]))
                ++i;
            continue;
        }
        const auto [dot, end] = *decimal;
        // A number glued after a dash is a range's second end, read as its
        // first is, or what it follows is no number ("2.5.1-3.5 %").
        const bool glued_after_dash = i >= 2 && (chars[i - 1] == U'-' || chars[i - 1] == U'\u2013') &&
                                      !is_span_white(chars[i - 2]) && chars[i - 2] != U'(';
        if (glued_after_dash && i != paired_second) {
            i = end - 1;
            continue;
        }
        // The first of a range's two, the smaller ("2.5-3.5 %"), is as the
        // second is.
        const bool dash = end + 1 < chars.size() && (chars[end] == U'-' || chars[end] == U'\u2013');
        const auto second = dash ? decimal_at(end + 1) : std::nullopt;
        const bool range = second && unit_follows(second->second) && value(i, end) < value(end + 1, second->second);
        if (range)
            paired_second = end + 1;
        if (glued_after_dash || minus_before(chars, i) || (!dash && unit_follows(end)) || range) {
            if (!out)
                out.emplace();
            out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied),
                        chars.begin() + static_cast<std::ptrdiff_t>(dot));
            out->push_back(U',');
            copied = dot + 1;
        }
        i = end - 1;
    }
    if (out)
        out->insert(out->end(), chars.begin() + static_cast<std::ptrdiff_t>(copied), chars.end());
    return out;
}

} // namespace tavro::normaliser
