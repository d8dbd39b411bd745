/*
 * Rewrites two English number notations: pairs such as "24/7" or "50/50" get a space for their
 * slash, and currency amounts with a k suffix are written out, "$2.5k" becoming "$2,500". Both
 * steps look for a telltale character in the bytes first, so that most texts are turned away
 * before being decoded to code points. Amounts are worked out on digit strings, which keeps the
 * rounding exact at any length.
 */
#include "wrapper/text_steps.h"

#include "text/unicode_classes.h"
#include "text/utf8.h"

#include <utility>

namespace tavro::normaliser {
namespace {

bool is_currency(char32_t c)
{
    return c == '$' || c == 0x00A3 || c == 0x20AC;
}

// Digits as ASCII text ("24"), for comparing with the fixed pairs.
std::string ascii_digits(const CodePoints& c, std::size_t from, std::size_t to)
{
    std::string out;
    for (std::size_t k = from; k < to; ++k)
        out.push_back(c[k] < 0x80 ? static_cast<char>(c[k]) : '?');
    return out;
}

// Rounds a decimal number times one thousand to a whole number, halves to
// the even neighbour, exactly.
std::string thousands(std::string whole, std::string fraction)
{
    // Padding to three places lets the decimal point move by joining strings: "2" and "5" become
    // "2500". Digits past the third only decide the rounding.
    fraction.resize(std::max<std::size_t>(fraction.size(), 3), '0');
    whole += fraction.substr(0, 3);
    const std::string rest = fraction.substr(3);
    bool up = false;
    if (!rest.empty()) {
        // Tells an exact half from more than a half: 1.2345 and 1.2355 have the rest "5" and go to
        // the even 1234 and 1236, while 1.23451 has the rest "51" and goes up to 1235.
        const bool beyond_half = rest.find_first_not_of('0', 1) != std::string::npos;
        up = rest[0] > '5' || (rest[0] == '5' && (beyond_half || (whole.back() - '0') % 2 == 1));
    }
    // The carry runs left through the nines; when there is nothing but nines a new leading digit
    // is needed, as 9.9996 gives "9999" and then "10000".
    if (up) {
        std::size_t k = whole.size();
        while (k > 0 && whole[k - 1] == '9')
            whole[--k] = '0';
        if (k == 0)
            whole.insert(whole.begin(), '1');
        else
            ++whole[k - 1];
    }
    // An amount below one leaves leading zeros, "0.5" giving "0500", which are cut to "500"; all
    // zeros leave a single "0".
    const std::size_t first = whole.find_first_not_of('0');
    return first == std::string::npos ? "0" : whole.substr(first);
}

std::string group_thousands(const std::string& digits)
{
    std::string out;
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // digits.size() - k is the number of digits still to write, so "12500" gets its comma when
        // three are left; k > 0 keeps "500" from starting with one.
        if (k > 0 && (digits.size() - k) % 3 == 0)
            out.push_back(',');
        out.push_back(digits[k]);
    }
    return out;
}

} // namespace

// Expects decimal digits only, of whatever script digit_value knows; any run of up to 19 digits
// fits the 64-bit value.
std::pair<std::uint64_t, std::size_t> parse_digit_value(std::span<const char32_t> digits)
{
    std::uint64_t value = 0;
    for (char32_t d : digits)
        value = value * 10 + digit_value(d);
    return {value, digits.size()};
}

StepResult en_split_number_pairs(std::string_view text)
{
    if (text.find('/') == std::string_view::npos)
        return std::nullopt;
    CodePoints c = to_code_points(text);
    const std::size_t n = c.size();
    bool changed = false;
    for (std::size_t s = 1; s < n; ++s) {
        if (c[s] != '/' || !is_decimal_digit(c[s - 1]))
            continue;
        // The numerator is one or two digits long, and a word character before it rules the pair
        // out, as in "x24/7".
        const std::size_t num_start = (s >= 2 && is_decimal_digit(c[s - 2])) ? s - 2 : s - 1;
        if (num_start > 0 && is_word_char(c[num_start - 1]))
            continue;
        std::size_t den_length = 0;
        // Two digits are tried before one, so that "50/50" is not judged by the first digit of its
        // denominator.
        for (std::size_t length : {2u, 1u}) {
            bool fits = s + length < n;
            for (std::size_t k = 1; fits && k <= length; ++k)
                fits = is_decimal_digit(c[s + k]);
            // "9/11/2001" is a date with its year, no pair.
            const std::size_t after = s + length + 1;
            fits = fits && (after >= n || !is_word_char(c[after])) &&
                   !(after + 1 < n && c[after] == '/' && is_decimal_digit(c[after + 1]));
            if (fits) {
                den_length = length;
                break;
            }
        }
        if (den_length == 0)
            continue;
        const std::string num = ascii_digits(c, num_start, s);
        const std::string den = ascii_digits(c, s + 1, s + 1 + den_length);
        // Besides these fixed pairs, two two-digit numbers that add up to 100 qualify, such as
        // "60/40". The fixed pairs match ASCII digits only, since ascii_digits turns others into
        // '?'; the sum works on digit values instead.
        bool qualifies = (num == "9" && den == "11") || (num == "7" && den == "11") || (num == "24" && den == "7");
        if (!qualifies && num.size() == 2 && den_length == 2) {
            const auto a = parse_digit_value({c.data() + num_start, 2});
            const auto b = parse_digit_value({c.data() + s + 1, 2});
            qualifies = a.first + b.first == 100;
        }
        if (qualifies) {
            // One code point replaces another, so n and the positions still to be visited stay
            // right.
            c[s] = ' ';
            changed = true;
        }
    }
    return changed ? StepResult(to_utf8(c)) : std::nullopt;
}

// A result does not mean that an amount was expanded: once the text has a k and a currency sign
// before a digit, it is returned even if no amount qualifies, as with "$5 ok".
StepResult en_expand_thousands_suffix(std::string_view text)
{
    if (text.find_first_of("kK") == std::string_view::npos)
        return std::nullopt;
    const CodePoints c = to_code_points(text);
    const std::size_t n = c.size();
    bool sign_before_digit = false;
    for (std::size_t i = 0; i + 1 < n; ++i)
        sign_before_digit = sign_before_digit || (is_currency(c[i]) && is_decimal_digit(c[i + 1]));
    if (!sign_before_digit)
        return std::nullopt;
    std::string out;
    out.reserve(text.size() + 8);
    for (std::size_t i = 0; i < n;) {
        append_utf8(out, c[i]);
        if (!is_currency(c[i++]))
            continue;
        std::size_t k = i;
        std::string whole, fraction;
        while (k < n && is_decimal_digit(c[k]))
            whole.push_back(static_cast<char>('0' + digit_value(c[k++])));
        if (whole.empty())
            continue;
        if (k + 1 < n && c[k] == '.' && is_decimal_digit(c[k + 1])) {
            ++k;
            while (k < n && is_decimal_digit(c[k]))
                fraction.push_back(static_cast<char>('0' + digit_value(c[k++])));
        }
        // Nothing of the amount has been written yet and i still stands just after the sign, so
        // giving up here lets the outer loop copy the digits as they were. A word character after
        // the suffix rules it out, as in "$5kg".
        if (k >= n || (c[k] != 'k' && c[k] != 'K') || (k + 1 < n && is_word_char(c[k + 1])))
            continue;
        out += group_thousands(thousands(whole, fraction));
        i = k + 1;
    }
    return out;
}

} // namespace tavro::normaliser
