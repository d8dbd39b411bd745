// Telephone numbers read digit by digit: international with "+", or an
// area code (in parentheses or as a first group) and digit groups.

#include "lang/he/readers.h"
#include "lang/common/one_space.h"
#include "lang/common/spoken_digits.h"
#include "lang/he/tables.h"
#include "lang/he/text_helpers.h"
#include "text/ascii_chars.h"

#include <algorithm>
#include <optional>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t international_weight = 850'000;
constexpr std::int64_t grouped_weight = 950'000;

std::optional<std::string> digit_names(std::string_view text) { return spoken_digits(text, he_ones(false)); }

// The digit groups after an area code: one of 6 to 8 digits, or 2 to 4 of
// 2 to 4 digits. Tested without building anything.
bool groups_fit(std::string_view remainder)
{
    std::size_t count = 0;
    std::size_t shortest = remainder.size();
    std::size_t longest = 0;
    if (!each_piece(remainder, " -", [&](std::string_view g) {
            ++count;
            shortest = std::min(shortest, g.size());
            longest = std::max(longest, g.size());
            return is_ascii_digits(g);
        }))
        return false;
    return (count == 1 && longest >= 6 && longest <= 8) || (count >= 2 && count <= 4 && shortest >= 2 && longest <= 4);
}

std::string group_names(std::string_view remainder)
{
    std::string out;
    each_piece(remainder, " -", [&](std::string_view g) {
        out += (out.empty() ? "" : ", ") + *digit_names(g);
        return true;
    });
    return out;
}

// The grouped readings after a country code (its words, or none): words
// only when asked for, the weights always.
void grouped(std::string_view country, std::string_view rest, bool with_words, HeReadings& out)
{
    const auto push = [&](std::string_view area, std::string_view remainder) {
        if (!is_ascii_digits(area) || !groups_fit(remainder))
            return;
        out.push_back({with_words ? std::string(country) + *digit_names(area) + ", " + group_names(remainder) : std::string(),
                       grouped_weight});
    };
    if (rest.starts_with("(")) {
        const std::size_t close = rest.find(')');
        if (close != std::string_view::npos)
            push(rest.substr(1, close - 1), drop_one_leading_space(rest.substr(close + 1)));
    }
    const std::size_t separator = rest.find_first_of(" -");
    if (separator != std::string_view::npos && separator > 0 && is_ascii_digits(rest.substr(0, separator)))
        push(rest.substr(0, separator), rest.substr(separator + 1));
}

} // namespace

void he_telephone_readings(std::string_view t, bool with_words, HeReadings& out)
{
    if (t.starts_with("+") && t.size() > 1 && t.find_first_not_of("0123456789 ()-.", 1) == std::string_view::npos) {
        std::string digits;
        for (const char c : t)
            if (is_ascii_digit(c))
                digits.push_back(c);
        if (digits.size() >= 7 && digits.size() <= 15)
            out.push_back({with_words ? "פלוס " + *digit_names(digits) : std::string(), international_weight});
    }
    grouped("", t, with_words, out);
    if (!t.starts_with("+"))
        return;
    for (std::size_t p = 2; p < t.size() && is_ascii_digit(t[p - 1]); ++p)
        grouped(with_words ? "פלוס " + *digit_names(t.substr(1, p - 1)) + ", " : std::string(), t.substr(p), with_words, out);
}

} // namespace tavro::normaliser::he
