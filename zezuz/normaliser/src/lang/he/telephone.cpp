// Telephone numbers read digit by digit: international with "+", or an
// area code (in parentheses or as a first group) and digit groups.

#include "lang/he/readers.h"
#include "lang/he/tables.h"

#include <optional>

namespace tavro::normaliser::he {
namespace {

constexpr std::int64_t international_weight = 850'000;
constexpr std::int64_t grouped_weight = 950'000;

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool all_digits(std::string_view text)
{
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::optional<std::string> digit_names(std::string_view text)
{
    if (!all_digits(text))
        return std::nullopt;
    std::string out;
    for (const char c : text)
        out += (out.empty() ? "" : " ") + he_ones(false)[static_cast<unsigned>(c - '0')];
    return out;
}

std::vector<std::string_view> split_groups(std::string_view text)
{
    std::vector<std::string_view> groups;
    std::size_t from = 0;
    while (true) {
        const std::size_t cut = text.find_first_of(" -", from);
        groups.push_back(text.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from));
        if (cut == std::string_view::npos)
            return groups;
        from = cut + 1;
    }
}

// The digit groups after an area code: one of 6 to 8 digits, or 2 to 4 of
// 2 to 4 digits.
std::optional<std::string> group_names(std::string_view remainder)
{
    const std::vector<std::string_view> groups = split_groups(remainder);
    for (const std::string_view g : groups)
        if (!all_digits(g))
            return std::nullopt;
    const bool one = groups.size() == 1 && groups[0].size() >= 6 && groups[0].size() <= 8;
    bool several = groups.size() >= 2 && groups.size() <= 4;
    for (const std::string_view g : groups)
        several = several && g.size() >= 2 && g.size() <= 4;
    if (!one && !several)
        return std::nullopt;
    std::string out;
    for (const std::string_view g : groups)
        out += (out.empty() ? "" : ", ") + *digit_names(g);
    return out;
}

void grouped(std::string_view country, std::string_view rest, HeReadings& out)
{
    const auto push = [&](std::string_view area, std::string_view remainder) {
        const auto area_words = digit_names(area);
        const auto groups = group_names(remainder);
        if (area_words && groups)
            out.push_back({std::string(country) + *area_words + ", " + *groups, grouped_weight});
    };
    if (he_starts_with(rest, "(")) {
        const std::size_t close = rest.find(')');
        if (close != std::string_view::npos)
            push(rest.substr(1, close - 1), he_without_leading_space(rest.substr(close + 1)));
    }
    const std::size_t separator = rest.find_first_of(" -");
    if (separator != std::string_view::npos && separator > 0 && all_digits(rest.substr(0, separator)))
        push(rest.substr(0, separator), rest.substr(separator + 1));
}

} // namespace

void he_telephone_readings(std::string_view t, HeReadings& out)
{
    if (he_starts_with(t, "+") && t.size() > 1 && t.find_first_not_of("0123456789 ()-.", 1) == std::string_view::npos) {
        std::string digits;
        for (const char c : t)
            if (is_digit(c))
                digits.push_back(c);
        if (digits.size() >= 7 && digits.size() <= 15)
            out.push_back({"פלוס " + *digit_names(digits), international_weight});
    }
    grouped("", t, out);
    if (!he_starts_with(t, "+"))
        return;
    for (std::size_t p = 2; p < t.size() && is_digit(t[p - 1]); ++p)
        grouped("פלוס " + *digit_names(t.substr(1, p - 1)) + ", ", t.substr(p), out);
}

} // namespace tavro::normaliser::he
