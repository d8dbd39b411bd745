/*
 * Spells a number in Arabic by splitting it into groups of three digits, and reads digit
 * characters into a value with a small score. ar_number_words takes billions, millions, thousands
 * and the rest in that order; scale_words picks the form of the scale word from its count, and
 * words_below_thousand spells the larger counts and the last group. join links the parts, so zero
 * groups are skipped before it: an empty part would still add the joiner. ar_parse_integer scores
 * its value through hundred_group_count.
 */
#include "lang/ar/number_words.h"

#include "lang/ar/digits.h"

#include <array>
#include <string_view>

namespace tavro::normaliser::ar {
namespace {

constexpr std::array<std::string_view, 10> units{"صفر", "واحد", "اثنان", "ثلاثة", "أربعة",
                                                  "خمسة", "ستة", "سبعة", "ثمانية", "تسعة"};
constexpr std::array<std::string_view, 10> teens{"عشرة", "أحد عشر", "اثنا عشر", "ثلاثة عشر", "اربعة عشر",
                                                  "خمسة عشر", "ستة عشر", "سبعة عشر", "ثمانية عشر", "تسعة عشر"};
constexpr std::array<std::string_view, 10> tens{"", "", "عشرون", "ثلاثون", "أربعون",
                                                 "خمسون", "ستون", "سبعون", "ثمانون", "تسعون"};
// Indexed by the hundreds digit; 0 to 2 stay blank because words_below_thousand handles them
// without a stem.
constexpr std::array<std::string_view, 10> hundred_stems{"", "", "", "ثلاث", "أربع", "خمس", "ست", "سبع", "ثمان", "تسع"};
constexpr std::string_view hundred = "مئة";
constexpr std::string_view two_hundred = "مئتان";
constexpr std::string_view two_hundred_construct = "مئتا ";
constexpr std::string_view ten_before_plural = "عشرة ";
constexpr std::string_view joiner = " و";

struct Scale {
    std::string_view singular;
    std::string_view dual;
    std::string_view plural;
};

constexpr Scale thousands{"ألف", "ألفان", "اَلاف"};
constexpr Scale millions{"مليون", "مليونان", "ملايين"};
constexpr Scale billions{"مليار", "ملياران", "مليارات"};

void join(std::string& out, std::string_view part)
{
    if (!out.empty())
        out += joiner;
    out += part;
}

// Gives an empty string for 0 and needs n below 1000, or the hundreds digit runs past
// hundred_stems. The unit is spoken before the ten: 345 gives "ثلاث مئة", then 45 gives units[5],
// the joiner and tens[4], so "ثلاث مئة وخمسة وأربعون".
std::string words_below_thousand(std::uint64_t n)
{
    std::string out;
    const std::uint64_t h = n / 100;
    if (h == 1)
        out = hundred;
    else if (h == 2)
        out = two_hundred;
    else if (h >= 3)
        (out = hundred_stems[h]).append(" ").append(hundred);
    const std::uint64_t r = n % 100;
    if (r == 0)
        return out;
    if (r < 10)
        join(out, units[r]);
    else if (r < 20)
        join(out, teens[r - 10]);
    else if (r % 10 == 0)
        join(out, tens[r / 10]);
    else
        join(out, std::string(units[r % 10]).append(joiner).append(tens[r / 10]));
    return out;
}

// The count c is 1 to 999. 1 and 2 are carried by the scale word itself, 3 to 10 take the plural,
// and larger counts take the singular, so 5 thousands use scale.plural but 15 use scale.singular.
std::string scale_words(std::uint64_t c, const Scale& scale)
{
    if (c == 1)
        return std::string(scale.singular);
    if (c == 2)
        return std::string(scale.dual);
    if (c <= 9)
        return std::string(units[c]).append(" ").append(scale.plural);
    if (c == 10)
        return std::string(ten_before_plural).append(scale.plural);
    if (c == 200)
        return std::string(two_hundred_construct).append(scale.singular);
    return words_below_thousand(c).append(" ").append(scale.singular);
}

// Up to 9,999 a whole thousand counts as well as a last group of 100, 200 and so on to 900: 5000
// and 1200 give 1, 1250 gives 0. Above that, just the groups that are whole hundreds count, so
// 10,000 gives 0 and 100,000 gives 1.
std::uint64_t hundred_group_count(std::uint64_t n)
{
    if (n == 0)
        return 0;
    const auto whole_hundred = [](std::uint64_t g) { return g >= 100 && g % 100 == 0; };
    if (n <= 9'999)
        return (whole_hundred(n % 1000) ? 1 : 0) + (n >= 1000 && n % 1000 == 0 ? 1 : 0);
    std::uint64_t count = 0;
    for (bool lowest = true; n != 0; n /= 1000, lowest = false) {
        const std::uint64_t g = n % 1000;
        // A 200 counts only in the lowest group: 200,000 gives 0, while 300,200 gives 2.
        if (whole_hundred(g) && (g != 200 || lowest))
            ++count;
    }
    return count;
}

} // namespace

std::string_view ar_digit_word(unsigned digit) { return units[digit]; }

std::string ar_number_words(std::uint64_t n)
{
    if (n == 0)
        return std::string(units[0]);
    std::string out;
    // The billions count is not reduced modulo 1000, so n must not exceed largest_spoken_number.
    if (n >= 1'000'000'000)
        join(out, scale_words(n / 1'000'000'000, billions));
    if (const std::uint64_t m = n / 1'000'000 % 1000; m != 0)
        join(out, scale_words(m, millions));
    if (const std::uint64_t t = n / 1000 % 1000; t != 0)
        join(out, scale_words(t, thousands));
    if (const std::uint64_t r = n % 1000; r != 0)
        join(out, words_below_thousand(r));
    return out;
}

double ar_hundred_groups(std::uint64_t n) { return static_cast<double>(hundred_group_count(n)) * 0.001; }

// A range that is empty or runs past chars, or text of neither form, comes back with ok false.
ParsedInteger ar_parse_integer(std::span<const char32_t> chars, std::size_t start, std::size_t end,
                               bool allow_leading_zeros)
{
    if (start >= end || end > chars.size())
        return {};
    const auto digit_at = [&](std::size_t i) { return static_cast<std::uint64_t>(ar_digit_char(chars, i) - U'0'); };
    bool plain = true;
    for (std::size_t i = start; i < end && plain; ++i)
        plain = reads_as_digit(chars, i);
    if (plain) {
        std::size_t zeros = 0;
        while (start + zeros < end && digit_at(start + zeros) == 0)
            ++zeros;
        const std::size_t significant = end - start - zeros;
        const bool single_zero = end - start == 1;
        // Twelve digits after the zeros keep the value speakable. "0" alone passes, "007" passes
        // only with allow_leading_zeros, and "0012345" fails even then because five digits follow
        // the zeros.
        if (significant > 12 || (zeros > 0 && !single_zero && !(allow_leading_zeros && significant <= 4)))
            return {};
        std::uint64_t value = 0;
        for (std::size_t i = start; i < end; ++i)
            value = value * 10 + digit_at(i);
        return {true, value, ar_hundred_groups(value)};
    }
    // Grouped: a leader of one to three digits, then one to three groups of
    // a separator and three digits; one group alone must be "000".
    std::size_t q = start;
    // Reads up to four digits so that a leader of four is seen and refused below.
    while (q < end && q - start < 4 && reads_as_digit(chars, q))
        ++q;
    if (q == start || q - start > 3 || digit_at(start) == 0)
        return {};
    std::uint64_t value = 0;
    for (std::size_t i = start; i < q; ++i)
        value = value * 10 + digit_at(i);
    std::size_t groups = 0;
    bool single_zero_group = false;
    while (q < end) {
        if (groups == 3 || q + 4 > end || ar_digit_char(chars, q) != U',')
            return {};
        for (std::size_t i = q + 1; i <= q + 3; ++i) {
            if (!reads_as_digit(chars, i))
                return {};
            value = value * 10 + digit_at(i);
        }
        single_zero_group = digit_at(q + 1) == 0 && digit_at(q + 2) == 0 && digit_at(q + 3) == 0;
        ++groups;
        q += 4;
    }
    // "1,000" passes and "1,500" does not, while "1,500,000" passes because it has two groups.
    if (groups == 0 || (groups == 1 && !single_zero_group))
        return {};
    // Grouped writing lowers the score by 0.01: "1,000" gives 0.001 - 0.01 = -0.009, where plain
    // "1000" gives 0.001.
    return {true, value, ar_hundred_groups(value) - 0.01};
}

} // namespace tavro::normaliser::ar
