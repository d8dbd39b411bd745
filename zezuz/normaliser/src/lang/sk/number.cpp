/*
 * Turns strings of ASCII digits into Slovak cardinal words. sk_cardinal_words tries a plain
 * number, then one without its leading zeros, then digit groups, and each route ends in
 * sk_number_words, which cuts the value into groups of three digits and words each. While the
 * thread only proposes, a match is an empty string, so callers must test the optional and not the
 * text.
 */
#include "lang/sk/number.h"

#include "lang/common/append_word.h"
#include "lang/common/reading_sink.h"
#include "lang/sk/tables.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

#include <algorithm>
#include <cstdint>

namespace tavro::normaliser::sk {
namespace {

std::string words_of(unsigned value)
{
    return std::string(sk_cardinal_word(value));
}

} // namespace

bool sk_recognise_only()
{
    return reading_mode().propose_only;
}

std::string sk_below_thousand_words(unsigned n)
{
    std::string out;
    unsigned r = n;
    if (n >= 100) {
        out = words_of(n / 100 * 100);
        r = n % 100;
        // Without this return 300 would get the word for 0 after its hundreds.
        if (r == 0)
            return out;
        out += ' ';
    }
    // Zero comes here with out still empty and so gives its own word. From 20 up the tens and
    // units are joined without a space.
    if (r < 20)
        return out + words_of(r);
    out += words_of(r / 10 * 10);
    if (r % 10 != 0)
        out += words_of(r % 10);
    return out;
}

std::string sk_thousands_words(unsigned t)
{
    if (t == 1)
        return "tisíc";
    if (t == 2)
        return "dvetisíc";
    // 12 and 40 are written as one with "tisíc", while 21, 100 and 345 keep a space.
    if (t < 20 || (t < 100 && t % 10 == 0))
        return sk_below_thousand_words(t) + "tisíc";
    return sk_below_thousand_words(t) + " tisíc";
}

std::optional<std::string> sk_number_words(std::string_view digits)
{
    // Twelve digits keep the billions at 999 or less, the most that sk_below_thousand_words takes.
    if (digits.size() > 12 || !is_ascii_digits(digits) || (digits[0] == '0' && digits.size() > 1))
        return std::nullopt;
    if (sk_recognise_only())
        return std::string();
    std::uint64_t v = 0;
    for (char c : digits)
        v = v * 10 + static_cast<unsigned>(c - '0');
    // Groups of zero are skipped below, so 0 would otherwise come out empty.
    if (v == 0)
        return words_of(0);
    std::string out;
    // 2000345007 splits into 2, 0, 345 and 7.
    const auto billions = static_cast<unsigned>(v / 1'000'000'000);
    const auto millions = static_cast<unsigned>(v / 1'000'000 % 1000);
    const auto thousands = static_cast<unsigned>(v / 1000 % 1000);
    const auto rest = static_cast<unsigned>(v % 1000);
    if (billions == 1)
        append_word(out, "jedna miliarda");
    else if (billions == 2)
        append_word(out, "dve miliardy");
    else if (billions == 3 || billions == 4)
        append_word(out, words_of(billions) + " miliardy");
    else if (billions >= 5)
        append_word(out, sk_below_thousand_words(billions) + " miliárd");
    if (millions == 1)
        append_word(out, "jeden milión");
    else if (millions >= 2 && millions <= 4)
        append_word(out, words_of(millions) + " milióny");
    else if (millions >= 5)
        append_word(out, sk_below_thousand_words(millions) + " miliónov");
    if (thousands != 0)
        append_word(out, sk_thousands_words(thousands));
    if (rest != 0)
        append_word(out, sk_below_thousand_words(rest));
    return out;
}

std::optional<std::string> sk_grouped_number_words(std::string_view text, std::u32string_view separators)
{
    std::string digits;
    std::size_t group = 0;
    std::size_t groups_closed = 0;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const char32_t c = decode_at(text, i, length);
        i += length;
        if (c >= '0' && c <= '9') {
            if (digits.size() == 12)
                return std::nullopt;
            digits += static_cast<char>(c);
            ++group;
            continue;
        }
        if (separators.find(c) == std::u32string_view::npos || group == 0)
            return std::nullopt;
        // The first group has one to three digits and a later one exactly three: "12.500" passes,
        // "1250.000" fails.
        if (groups_closed == 0 ? group > 3 : group != 3)
            return std::nullopt;
        ++groups_closed;
        group = 0;
    }
    if (groups_closed == 0 || group != 3)
        return std::nullopt;
    // "0.500" is still refused here, because "0500" has a leading zero.
    return sk_number_words(digits);
}

std::optional<std::string> sk_cardinal_words(std::string_view text)
{
    std::string_view rest = text;
    const std::string_view prefix = sk_take_minus(rest);
    std::optional<std::string> words = sk_number_words(rest);
    // "007" is read as 7. "00" has no other digit to start from and stays refused.
    if (!words && rest.starts_with('0')) {
        const std::size_t first = rest.find_first_not_of('0');
        if (first != std::string_view::npos)
            words = sk_number_words(rest.substr(first));
    }
    if (!words)
        words = sk_grouped_number_words(rest, sk_group_separators);
    if (!words)
        return std::nullopt;
    // The prefix would make the answer for "-5" non-empty while only proposing.
    if (sk_recognise_only())
        return std::string();
    return std::string(prefix) + *words;
}

std::optional<std::string> sk_digit_words(std::string_view digits)
{
    if (!is_ascii_digits(digits))
        return std::nullopt;
    if (sk_recognise_only())
        return std::string();
    std::string out;
    for (char c : digits)
        append_word(out, words_of(static_cast<unsigned>(c - '0')));
    return out;
}

} // namespace tavro::normaliser::sk
