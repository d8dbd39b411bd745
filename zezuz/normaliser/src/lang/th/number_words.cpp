/*
 * Reads written numbers into Thai words, with ASCII and Thai digits going through the same
 * digit_at. digit_run checks the shape of an integer and computes its value, and say_digit_string
 * cuts that value into groups of six digits, which say_below_million speaks. Cardinals, decimals
 * and signed forms are layered on top of these and pass a refusal up as no value.
 */
#include "lang/th/number_words.h"

#include "text/utf8.h"

#include <array>

namespace tavro::normaliser::th {
namespace {

constexpr std::array<std::string_view, 10> digit_words{"ศูนย์", "หนึ่ง", "สอง", "สาม", "สี่",
                                                       "ห้า",   "หก",   "เจ็ด", "แปด", "เก้า"};
// Runs from the hundred thousands down to the hundreds, in step with the divisor in
// say_below_million.
constexpr std::array<std::string_view, 4> place_words{"แสน", "หมื่น", "พัน", "ร้อย"};

// The digits of a plain digit string with commas after the first digit.
struct DigitRun {
    std::uint64_t value = 0;
    unsigned digits = 0;
    unsigned first = 0;
};

std::optional<DigitRun> digit_run(std::string_view text)
{
    DigitRun run;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const auto digit = digit_at(text, i, length);
        if (digit) {
            // Eighteen digits stay below 10^18, so the value cannot overflow 64 bits.
            if (++run.digits > 18)
                return std::nullopt;
            if (run.digits == 1)
                run.first = *digit;
            // Commas add nothing to the value, so "1,234" and "12,34" both give 1234; callers that
            // care about grouping check it themselves.
            run.value = run.value * 10 + *digit;
        } else if (text[i] != ',' || run.digits == 0) {
            return std::nullopt;
        }
        i += length;
    }
    if (run.digits == 0 || (run.digits > 1 && run.first == 0))
        return std::nullopt;
    return run;
}

// Whether every character is a digit, and how many there are.
std::optional<unsigned> all_digits(std::string_view text)
{
    unsigned count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t length = 0;
        if (!digit_at(text, i, length))
            return std::nullopt;
        i += length;
    }
    return count;
}

} // namespace

bool is_th_digit(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 0x0E50 && c <= 0x0E59);
}

// i must lie inside text. length is set even when no digit is found, and digit_run relies on that
// to step over a comma.
std::optional<unsigned> digit_at(std::string_view text, std::size_t i, std::size_t& length)
{
    if (static_cast<unsigned char>(text[i]) < 0x80) {
        length = 1;
        if (text[i] >= '0' && text[i] <= '9')
            return static_cast<unsigned>(text[i] - '0');
        return std::nullopt;
    }
    const char32_t c = decode_at(text, i, length);
    if (c >= '0' && c <= '9')
        return static_cast<unsigned>(c - '0');
    if (c >= 0x0E50 && c <= 0x0E59)
        return static_cast<unsigned>(c - 0x0E50);
    return std::nullopt;
}

std::string_view th_digit_word(unsigned value)
{
    // at() throws for a value above 9.
    return digit_words.at(value);
}

void say_below_million(std::uint32_t n, bool follows_group, std::string& out)
{
    // Remembers where this group starts, so that the test on the units digit sees this group's
    // words and not text the caller had already put in out.
    const std::size_t entry = out.size();
    std::uint32_t divisor = 100000;
    for (const std::string_view place : place_words) {
        const std::uint32_t d = n / divisor % 10;
        if (d != 0) {
            out += digit_words[d];
            out += place;
        }
        divisor /= 10;
    }
    const std::uint32_t tens = n / 10 % 10;
    const std::uint32_t units = n % 10;
    // A tens digit of 1 adds no digit word, just the word for ten; 2 has a form of its own. 21
    // comes out as "ยี่สิบเอ็ด".
    if (tens == 2)
        out += "ยี่";
    else if (tens > 2)
        out += digit_words[tens];
    if (tens != 0)
        out += "สิบ";
    if (units == 1)
        out += (tens != 0 || follows_group || out.size() != entry) ? "เอ็ด" : "หนึ่ง";
    else if (units != 0)
        out += digit_words[units];
}

std::optional<std::string> say_digit_string(std::string_view text)
{
    const auto run = digit_run(text);
    if (!run)
        return std::nullopt;
    const std::uint64_t v = run->value;
    if (v == 0)
        return std::string(zero_word);
    constexpr std::uint64_t million = 1000000;
    std::string out;
    if (v >= million * million) {
        // At most 18 digits means at most 999,999 here, the limit of say_below_million.
        say_below_million(static_cast<std::uint32_t>(v / (million * million)), false, out);
        out += "ล้านล้าน";
    }
    if (const auto m = static_cast<std::uint32_t>(v / million % million); m != 0) {
        // A 1 in this group keeps its plain form even after a higher group, whereas the last group
        // below gets follows_group: 1,000,001 is "หนึ่งล้านเอ็ด".
        say_below_million(m, false, out);
        out += "ล้าน";
    }
    if (const auto u = static_cast<std::uint32_t>(v % million); u != 0)
        say_below_million(u, !out.empty(), out);
    return out;
}

std::optional<std::string> say_nonzero(std::string_view text)
{
    auto words = say_digit_string(text);
    if (!words || *words == zero_word)
        return std::nullopt;
    return words;
}

std::optional<std::string> read_digits(std::string_view text)
{
    if (text.empty())
        return std::nullopt;
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        const auto digit = digit_at(text, i, length);
        if (!digit)
            return std::nullopt;
        out += digit_words[*digit];
        i += length;
    }
    return out;
}

std::optional<std::string> say_cardinal(std::string_view text)
{
    if (const auto rest = after_minus(text)) {
        auto words = say_digit_string(*rest);
        if (!words)
            return std::nullopt;
        return "ลบ" + *words;
    }
    if (auto words = say_digit_string(text))
        return words;
    // Reached when digit_run refused the text. "007" is read digit by digit at whatever length,
    // while "-007" was already refused above and "0,07" fails on its comma.
    const auto count = all_digits(text);
    std::size_t length = 0;
    if (count && *count >= 2 && digit_at(text, 0, length) == 0u)
        return read_digits(text);
    return std::nullopt;
}

// Must accept exactly what say_cardinal reads; a change to one belongs in the other.
bool is_cardinal_text(std::string_view text)
{
    const auto rest = after_minus(text);
    if (rest)
        return digit_run(*rest).has_value();
    if (digit_run(text))
        return true;
    const auto count = all_digits(text);
    std::size_t length = 0;
    return count && *count >= 2 && digit_at(text, 0, length) == 0u;
}

std::optional<std::string> say_decimal(std::string_view text)
{
    const std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return std::nullopt;
    // Both sides of the point are required, so ".5" and "5." are refused, and "1.2.3" fails
    // because read_digits meets the second point.
    auto whole = say_digit_string(text.substr(0, point));
    const auto fraction = read_digits(text.substr(point + 1));
    if (!whole || !fraction)
        return std::nullopt;
    return *whole + "จุด" + *fraction;
}

std::optional<std::string> say_signed_decimal(std::string_view text)
{
    if (const auto rest = after_minus(text)) {
        auto words = say_decimal(*rest);
        if (!words)
            return std::nullopt;
        return "ลบ" + *words;
    }
    return say_decimal(text);
}

} // namespace tavro::normaliser::th
