/*
 * Finds the ways an amount such as "12,50" can be read as money for one currency and hands each to
 * push. it_money_read_units takes the digits before the comma and settles which form applies;
 * read_minor then walks the digits after it, and minor_value judges each longer run of them. The
 * writers given to push hold references to locals of the walk, so they must be run before push
 * returns and not be kept.
 */
#include "lang/it/taggers/money_units.h"

#include "lang/it/number_words.h"
#include "lang/it/tagger_group.h"
#include "text/ascii_chars.h"

#include <optional>

namespace tavro::normaliser::it {
namespace {

struct MinorDigits {
    std::size_t end = 0;
    std::string digits; // one or two characters
    std::int64_t weight = 0;
    bool one = false;
};

// An absent integer stands for an amount of one and is written "un"; otherwise the digits are
// spelt out.
void write_int_maj(std::string& out, const std::optional<std::string>& integer, std::string_view major)
{
    out += "integer_part: \"";
    if (integer)
        it_spell_cardinal(*integer, out);
    else
        out += "un";
    out += "\" currency_maj: \"";
    out += major;
    out += "\" ";
}

// The value after k minor digits, or none where the walk reads on.
std::optional<MinorDigits> minor_value(std::string_view read, std::size_t end)
{
    const std::size_t k = read.size();
    // sig ends up as the length up to the last non-zero digit, so trailing zeros do not count:
    // "5", "50" and "500" all give the digits "50". "125" has sig 3 and no value, and neither has
    // "00" with sig 0.
    std::size_t sig = 0;
    for (std::size_t i = 0; i < k; ++i)
        if (read[i] != '0')
            sig = i + 1;
    const char d1 = read[0];
    if (k == 1)
        return d1 != '0' ? std::optional<MinorDigits>({end, {d1, '0'}, 0, false}) : std::nullopt;
    if (sig == 1)
        return MinorDigits{end, {d1, '0'}, 0, false};
    if (sig != 2)
        return std::nullopt;
    const char d2 = read[1];
    // A leading zero leaves a single digit: "05" gives "5", and "01" sets one, which selects the
    // singular minor unit and "un".
    if (d1 == '0')
        return MinorDigits{end, {d2}, 0, d2 == '1'};
    // Covers 21, 28, 31, 38 and so on up to 98, where the tens word loses its vowel (ventuno,
    // ventotto); 11 and 18 are not among them.
    const bool elided = d1 >= '2' && d1 <= '9' && (d2 == '1' || d2 == '8');
    return MinorDigits{end, {d1, d2}, elided ? -10000 : 0, false};
}

// Offers every prefix of the digit run that has a value, each with its own end: "125" gives "10"
// after one digit, "12" after two and nothing after three.
template <class Each>
void minor_walk(std::span<const char32_t> chars, std::size_t s, Each&& each)
{
    std::string read;
    for (std::size_t i = s; i < chars.size() && is_ascii_digit(chars[i]); ++i) {
        read += static_cast<char>(chars[i]);
        if (const auto value = minor_value(read, i + 1))
            each(*value);
    }
}

void read_minor(std::span<const char32_t> chars, const CurrencyUnitRow& row, const ItAmountPush& push,
                const std::optional<std::string>& integer, std::int64_t integer_weight, std::size_t s,
                bool minor_only)
{
    // With minor_only the major word is never written; it is set only so that the check below
    // passes. Otherwise a row without a plural gives no reading for amounts other than one.
    std::optional<std::string> major;
    if (minor_only)
        major = row.major;
    else
        major = integer ? row.major_plural : std::optional<std::string>(row.major);
    if (!major || s >= chars.size() || !is_ascii_digit(chars[s]))
        return;
    minor_walk(chars, s, [&](const MinorDigits& v) {
        const std::size_t k = v.end - s;
        // Only a value of one can do without the plural minor word, since it uses the singular.
        if (!row.minor || (k == 1 && !row.minor_plural) || (k >= 2 && !v.one && !row.minor_plural))
            return;
        const std::string& minor = v.one ? *row.minor : *row.minor_plural;
        push(v.end, integer_weight + v.weight, [&](std::string& out) {
            if (!minor_only)
                write_int_maj(out, integer, *major);
            out += "fractional_part: \"";
            if (v.one)
                out += "un";
            else
                it_spell_two_digits(v.digits, out);
            out += "\" currency_min: \"" + minor + '"';
        });
    });
    if (minor_only)
        return;
    // The same values again without naming the minor unit, as in "dodici euro cinquanta", at a
    // weight 100 higher than the reading that names it.
    minor_walk(chars, s, [&](const MinorDigits& v) {
        push(v.end, integer_weight + 100 + v.weight, [&](std::string& out) {
            write_int_maj(out, integer, *major);
            out += "fractional_part: \"";
            it_spell_two_digits(v.digits, out);
            out += '"';
        });
    });
}

} // namespace

void it_money_read_units(std::span<const char32_t> chars, std::size_t start, const CurrencyUnitRow& row,
                         const ItAmountPush& push)
{
    std::string digits;
    std::size_t i = start;
    while (i < chars.size() && is_ascii_digit(chars[i]) && digits.size() < it_longest_number)
        digits += static_cast<char>(chars[i++]);
    // A run longer than it_longest_number stops at a digit instead of the comma and so gives
    // nothing. A lone "0" is left to the minor-only case below.
    if (!digits.empty() && i < chars.size() && chars[i] == ',' && digits != "0") {
        if (digits == "1") {
            read_minor(chars, row, push, std::nullopt, 0, i + 1, false);
        } else if (const auto weight = it_cardinal_weight(digits)) {
            read_minor(chars, row, push, digits, *weight, i + 1, false);
        }
    }
    if (start + 2 < chars.size() && chars[start] == '0' && chars[start + 1] == ',' && is_ascii_digit(chars[start + 2]))
        read_minor(chars, row, push, std::nullopt, 0, start + 2, true);
}

} // namespace tavro::normaliser::it
