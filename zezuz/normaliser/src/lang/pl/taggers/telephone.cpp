// Telephone numbers of at least seven digits, read digit by digit, with a
// country code after "+" and an area code in brackets. A run of digit
// groups is a telephone number at every group's end, so the words are
// written in render, for the one the lattice keeps.

#include "lang/pl/frame.h"
#include "lang/common/one_space.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/split.h"

#include <algorithm>

namespace tavro::normaliser::pl {
namespace {

// No telephone number is written longer, country and area code included.
constexpr std::size_t longest_number = 32;

bool is_phone_char(char32_t c)
{
    return is_ascii_digit(c) || c == ' ' || c == '(' || c == ')' || c == '+' || c == '-' || c == '.';
}

// Day, month and year (or year, month, day) apart by one separator.
bool looks_like_date(std::string_view rest)
{
    for (char separator : {'-', '.'}) {
        const auto parts = split_all(rest, separator);
        if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), is_ascii_digits))
            continue;
        const auto lengths = std::array{parts[0].size(), parts[1].size(), parts[2].size()};
        if (lengths == std::array<std::size_t, 3>{2, 2, 4} || lengths == std::array<std::size_t, 3>{4, 2, 2})
            return true;
    }
    return false;
}

// The value of a number grouped in thousands by spaces ("1 000", "12 500"):
// one to three digits, then groups of three.
std::optional<std::uint64_t> spaced_thousands(std::string_view text)
{
    const auto groups = split_all(text, ' ');
    if (groups.size() < 2 || groups[0].empty() || groups[0].size() > 3 || groups[0].front() == '0' || groups.size() > 4)
        return std::nullopt;
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!is_ascii_digits(groups[i]) || (i > 0 && groups[i].size() != 3))
            return std::nullopt;
        for (const char c : groups[i])
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return value;
}

// Two numbers grouped in thousands, the smaller first, apart by a dash:
// a range ("1 000-2 000"), not a telephone number.
bool looks_like_thousands_range(std::string_view rest)
{
    const auto dash = rest.find('-');
    if (dash == std::string_view::npos || rest.find('-', dash + 1) != std::string_view::npos)
        return false;
    const auto from = spaced_thousands(rest.substr(0, dash));
    const auto to = spaced_thousands(rest.substr(dash + 1));
    return from && to && *from < *to;
}

struct PhoneNumber {
    std::string_view country; // empty without one
    std::string digits;       // of the rest, the area code's first
};

std::optional<PhoneNumber> phone_number(std::string_view s)
{
    std::string_view country;
    std::string_view rest = s;
    if (s.starts_with('+')) {
        const auto separator = s.find_first_of("- ");
        if (separator == std::string_view::npos)
            return std::nullopt;
        country = s.substr(1, separator - 1);
        rest = s.substr(separator + 1);
        if (country.empty() || country.size() > 3 || !is_ascii_digits(country) || rest.empty())
            return std::nullopt;
    }
    std::string digits;
    for (char c : rest) {
        if (c >= '0' && c <= '9')
            digits += c;
        else if (c != ' ' && c != '(' && c != ')' && c != '-' && c != '.')
            return std::nullopt;
    }
    if (digits.size() < 7 || looks_like_date(rest) || (country.empty() && looks_like_thousands_range(rest)))
        return std::nullopt;
    std::string_view groups = rest;
    if (rest.starts_with('(')) {
        const auto close = rest.find(')');
        if (close == std::string_view::npos || close < 2 || !is_ascii_digits(rest.substr(1, close - 1)))
            return std::nullopt;
        groups = rest.substr(close + 1);
        groups = drop_one_leading_space(groups);
    }
    std::size_t from = 0;
    for (std::size_t i = 0; i <= groups.size(); ++i) {
        if (i < groups.size() && groups[i] != ' ' && groups[i] != '-' && groups[i] != '.')
            continue;
        if (!is_ascii_digits(groups.substr(from, i - from)))
            return std::nullopt;
        from = i + 1;
    }
    return PhoneNumber{country, std::move(digits)};
}

std::optional<std::string> phone_reading(std::string_view s)
{
    const auto number = phone_number(s);
    if (!number)
        return std::nullopt;
    const auto words = pl_digit_words(number->digits);
    if (!words || number->country.empty())
        return words;
    return "plus " + *pl_digit_words(number->country) + " " + *words;
}

} // namespace

void PlTelephoneTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t first = chars[pos];
    if (!is_ascii_digit(first) && first != '+' && first != '(')
        return;
    std::size_t digit_count = 0;
    const auto accept = [&](char32_t c, std::string_view) {
        digit_count += is_ascii_digit(c) ? 1 : 0;
        return is_phone_char(c);
    };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        if (digit_count < 7 || !is_ascii_digit(chars[end - 1]))
            return;
        if (phone_number(text))
            push_deferred(found, end, pl_telephone_weight);
    };
    run_frame(chars, pos, out, {pl_telephone_weight, false, longest_number}, accept, evaluate);
}

void PlTelephoneTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (candidate.text.empty())
        write_spoken(candidate, phone_reading(span_text(chars, start, candidate.end)));
}

} // namespace tavro::normaliser::pl
