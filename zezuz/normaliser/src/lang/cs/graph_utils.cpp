/*
 * Turns whole numbers into Czech words by appending to one string. cs_cardinal_words cuts the
 * number into groups of three digits, gives the upper ones to push_group and the last one to
 * cs_push_below_thousand. cs_cardinal_from_digits handles digit strings on top of that, with
 * cs_digit_words as its fallback for a long tail after leading zeros.
 */
#include "lang/cs/graph_utils.h"

#include "lang/common/append_word.h"
#include "lang/cs/tables.h"
#include "text/ascii_chars.h"

#include <charconv>

namespace tavro::normaliser::cs {
namespace {

constexpr std::uint64_t billion = 1'000'000'000'000;

// The scale phrase of one group of thousands, millions or milliards.
void push_group(std::string& out, unsigned group, std::size_t scale)
{
    // Slots 0 to 3 are complete phrases for 1 to 4, number included, and slot 4 is the plural for
    // the other counts. Group 302 at scale 0 gives the hundreds word for 3, then forms[1].
    const auto& forms = cs_scale_forms()[scale];
    if (group >= 100)
        append_word(out, cs_hundreds_words()[group / 100]);
    const unsigned rest = group % 100;
    if (rest == 0) {
        append_word(out, forms[4]);
    } else if (rest == 1 && scale == 0 && group >= 100) {
        // 101 000 is "sto jeden tisíc": the bare "tisíc" would say 100 000.
        append_word(out, "jeden");
        append_word(out, forms[0]);
    } else if (rest <= 4) {
        append_word(out, forms[rest - 1]);
    } else {
        cs_push_below_thousand(out, rest, false);
        append_word(out, forms[4]);
    }
}

} // namespace

void cs_push_below_thousand(std::string& out, unsigned n, bool feminine_two)
{
    if (n == 0) {
        append_word(out, "nula");
        return;
    }
    if (n >= 100)
        append_word(out, cs_hundreds_words()[n / 100]);
    const unsigned rest = n % 100;
    // 10 to 19 are single words, so the tens and unit steps must not run for them.
    if (rest >= 10 && rest <= 19) {
        append_word(out, cs_teen_words()[rest - 10]);
        return;
    }
    if (rest >= 20)
        append_word(out, cs_tens_words()[rest / 10]);
    const unsigned unit = rest % 10;
    if (unit != 0)
        append_word(out, unit == 2 && feminine_two ? "dvě" : cs_unit_words()[unit]);
}

std::string cs_below_thousand_words(unsigned n, bool feminine_two)
{
    std::string out;
    cs_push_below_thousand(out, n, feminine_two);
    return out;
}

std::optional<std::string> cs_cardinal_words(std::uint64_t n)
{
    if (n == 0)
        return "nula";
    if (n >= billion) {
        if (n > 9 * billion || n % billion != 0)
            return std::nullopt;
        return cs_billion_words()[n / billion];
    }
    std::string out;
    constexpr std::uint64_t divisors[] = {1'000'000'000, 1'000'000, 1'000};
    // n is below 10^12 here, so every group fits in three digits. 2 001 005 gives groups 0, 2 and
    // 1 and the tail 5; a zero group adds nothing.
    for (std::size_t column = 0; column < 3; ++column)
        if (const auto group = static_cast<unsigned>(n / divisors[column] % 1000); group != 0)
            push_group(out, group, 2 - column);
    if (n % 1000 != 0)
        cs_push_below_thousand(out, static_cast<unsigned>(n % 1000), false);
    return out;
}

std::optional<std::string> cs_cardinal_from_digits(std::string_view digits)
{
    if (digits.empty() || !all_ascii_digits(digits))
        return std::nullopt;
    // "007" gives "nula nula sedm". The tail starts with a non-zero digit, so the recursion is one
    // level deep, and a tail with no cardinal is spelt by digits.
    if (digits.size() >= 2 && digits[0] == '0') {
        std::size_t zeros = 0;
        while (zeros < digits.size() && digits[zeros] == '0')
            ++zeros;
        std::string out;
        for (std::size_t i = 0; i < zeros; ++i)
            append_word(out, "nula");
        if (zeros < digits.size()) {
            if (auto rest = cs_cardinal_from_digits(digits.substr(zeros)))
                append_word(out, *rest);
            else
                append_word(out, cs_digit_words(digits.substr(zeros)));
        }
        return out;
    }
    std::uint64_t value = 0;
    // A value beyond 64 bits makes from_chars report an error, which gives none, not a wrapped
    // number.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return cs_cardinal_words(value);
}

std::string cs_digit_words(std::string_view digits)
{
    std::string out;
    for (char c : digits)
        if (c >= '0' && c <= '9')
            append_word(out, cs_unit_words()[static_cast<unsigned>(c - '0')]);
    return out;
}

} // namespace tavro::normaliser::cs
