/*
 * Digits become speech in two passes over the same characters. The propose pass appends a
 * candidate for each acceptable end of the number, holding only end, weight and sign kind, with
 * its text left empty. The render pass reads the characters again up to the candidate's end and
 * writes the field text, which ar_cardinal_verbalize turns into words. The passes share nothing
 * but the candidate, so both call ar_read_sign at the same start to agree on where the digits
 * begin.
 */
#include "lang/ar/cardinal.h"

#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/common/numbers.h"
#include "lang/common/verbalizers.h"
#include "tag/fields.h"

#include <limits>

namespace tavro::normaliser::ar {
namespace {

constexpr double plain_weight = 1.1;
constexpr double grouped_weight = 1.09;
constexpr std::size_t most_significant_digits = 12;
// Leading zeros are read only before a short number ("007", "0123").
constexpr std::size_t most_digits_after_zeros = 4;
constexpr std::string_view negative_word = "سالب ";

// Meaningful only where reads_as_digit holds; on another character the unsigned subtraction gives
// a number that is no digit.
std::uint64_t digit_at(std::span<const char32_t> chars, std::size_t i)
{
    return static_cast<std::uint64_t>(ar_digit_char(chars, i) - U'0');
}

void propose_grouped(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t p, std::int32_t kind,
                     std::vector<SpanCandidate>& out)
{
    std::size_t q = p;
    std::uint64_t value = 0;
    // Reading up to four digits, not three, tells a group that is too long from a full one:
    // "1234,000" stops at four and is turned down.
    while (q < chars.size() && reads_as_digit(chars, q) && q - p < 4)
        value = value * 10 + digit_at(chars, q++);
    // The empty run is tested first, so digit_at never looks at a character that is not a digit. A
    // leading zero also rules grouping out.
    if (q == p || q - p > 3 || digit_at(chars, p) == 0 || q >= chars.size())
        return;
    // Three digits and three groups make at most twelve digits, the same ceiling as in the plain
    // reading, so value cannot overflow.
    for (int group = 1; group <= 3; ++group) {
        if (ar_digit_char(chars, q) != U',' || q + 3 >= chars.size())
            return;
        bool all_zero = true;
        for (std::size_t i = q + 1; i <= q + 3; ++i) {
            if (!reads_as_digit(chars, i))
                return;
            all_zero = all_zero && digit_at(chars, i) == 0;
            value = value * 10 + digit_at(chars, i);
        }
        const std::size_t e = q + 4;
        if (e < chars.size() && reads_as_digit(chars, e))
            return;
        // A single group counts only when it is 000: "1,000" is proposed, "1,234" is not, yet
        // "1,234,567" is, at its second group.
        if ((group >= 2 || all_zero) && is_word_edge(punctuation, chars, e))
            out.push_back({std::string(), static_cast<std::uint32_t>(e),
                           weight_from_cost(grouped_weight + ar_hundred_groups(value)), kind});
        if (e >= chars.size())
            return;
        q = e;
    }
}

void propose_plain(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t p, std::int32_t kind,
                   std::vector<SpanCandidate>& out)
{
    std::size_t zeros = 0;
    std::size_t significant = 0;
    std::uint64_t value = 0;
    // Past twelve significant digits no end reads, so the walk stops there.
    for (std::size_t i = p; i < chars.size() && reads_as_digit(chars, i); ++i) {
        const std::uint64_t d = digit_at(chars, i);
        if (significant == 0 && d == 0)
            ++zeros;
        else
            ++significant;
        if (significant > most_significant_digits)
            return;
        // Each prefix is weighed with its own value. For "007" value stays 0 through both zeros
        // and ends as 7, with one significant digit.
        value = value * 10 + d;
        const std::size_t e = i + 1;
        if ((significant <= most_digits_after_zeros || zeros == 0) && is_word_edge(punctuation, chars, e))
            out.push_back({std::string(), static_cast<std::uint32_t>(e),
                           weight_from_cost(plain_weight + ar_hundred_groups(value)), kind});
    }
}

} // namespace

void ar_cardinal_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                         std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const ArSign sign = ar_read_sign(chars, start);
    if (sign.number_start >= chars.size() || !reads_as_digit(chars, sign.number_start))
        return;
    const std::int32_t kind = sign.negative ? 1 : 0;
    propose_grouped(punctuation, chars, sign.number_start, kind, out);
    propose_plain(punctuation, chars, sign.number_start, kind, out);
}

void ar_cardinal_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const ArSign sign = ar_read_sign(chars, start);
    std::uint64_t value = 0;
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    for (std::size_t i = sign.number_start; i < candidate.end && i < chars.size(); ++i) {
        // Skips the commas of a grouped number: "1,234,000" gives 1, then 1234, then 1234000.
        if (!reads_as_digit(chars, i))
            continue;
        const std::uint64_t d = digit_at(chars, i);
        // The test runs before multiplying, because value * 10 + d fits exactly when value is at
        // most (most - d) / 10; otherwise value sticks at the maximum and is then capped at
        // largest_spoken_number.
        value = value > (most - d) / 10 ? most : value * 10 + d;
    }
    candidate.text = sign.negative ? "cardinal { negative: \"true\" integer: \"" : "cardinal { integer: \"";
    candidate.text += ar_number_words(std::min(value, largest_spoken_number));
    candidate.text += "\" }";
}

const ArModule cardinal_module{ar_cardinal_propose, ar_cardinal_render};

std::optional<std::string> ar_cardinal_verbalize(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    return signed_integer(cursor, negative_word);
}

} // namespace tavro::normaliser::ar
