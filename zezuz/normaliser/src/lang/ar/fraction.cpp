#include "lang/ar/fraction.h"

#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/ar/tables.h"
#include "lang/common/numbers.h"
#include "lang/common/verbalizers.h"
#include "tag/fields.h"

#include <algorithm>
#include <array>

namespace tavro::normaliser::ar {
namespace {

struct VulgarFraction {
    char32_t sign;
    std::uint8_t numerator;
    std::uint8_t denominator;
};

constexpr std::array<VulgarFraction, 18> vulgar_fractions{{
    {0x00BC, 1, 4},
    {0x00BD, 1, 2},
    {0x00BE, 3, 4},
    {0x2150, 1, 7},
    {0x2151, 1, 9},
    {0x2152, 1, 10},
    {0x2153, 1, 3},
    {0x2154, 2, 3},
    {0x2155, 1, 5},
    {0x2156, 2, 5},
    {0x2157, 3, 5},
    {0x2158, 4, 5},
    {0x2159, 1, 6},
    {0x215A, 5, 6},
    {0x215B, 1, 8},
    {0x215C, 3, 8},
    {0x215D, 5, 8},
    {0x215E, 7, 8},
}};

constexpr double word_cost = 1.0;
constexpr double number_cost = 1.001;
// No longer stretch reads as a whole number (twelve digits and three commas).
constexpr std::size_t longest_integer = 15;

enum FractionBits : std::int32_t { fraction_negative_bit = 1, fraction_number_bit = 2, fraction_integer_bit = 4 };

const VulgarFraction* vulgar_at(std::span<const char32_t> chars, std::size_t i)
{
    if (i >= chars.size())
        return nullptr;
    for (const VulgarFraction& v : vulgar_fractions)
        if (v.sign == chars[i])
            return &v;
    return nullptr;
}

bool in_number_run(std::span<const char32_t> chars, std::size_t i)
{
    const char32_t c = ar_digit_char(chars, i);
    return (c >= U'0' && c <= U'9') || c == U',';
}

// The end of the number run from p, not beyond limit.
std::size_t number_run_end(std::span<const char32_t> chars, std::size_t p, std::size_t limit)
{
    while (p < limit && in_number_run(chars, p))
        ++p;
    return p;
}

bool takes_word(std::uint64_t numerator, std::uint64_t denominator)
{
    const bool small_denominator = denominator >= 2 && denominator <= 10;
    return ((numerator == 1 || numerator == 2) && small_denominator) ||
           (numerator >= 3 && numerator <= 10 && denominator >= 3 && denominator <= 10);
}

class FractionWalk {
public:
    FractionWalk(const CharSet& punctuation, std::span<const char32_t> chars, bool negative,
                 std::vector<SpanCandidate>& out)
        : punctuation_(punctuation), chars_(chars), negative_(negative), out_(out)
    {}

    void readings(std::size_t q, bool integer, bool vulgar_only, double x) const
    {
        const std::int32_t base = (integer ? fraction_integer_bit : 0) | (negative_ ? fraction_negative_bit : 0);
        if (vulgar_at(chars_, q) != nullptr && is_word_edge(punctuation_, chars_, q + 1)) {
            push(q + 1, base, word_cost + x);
            push(q + 1, base | fraction_number_bit, number_cost + x);
        }
        if (vulgar_only)
            return;
        // A run longer than any whole number reads no numerator.
        const std::size_t n = number_run_end(chars_, q, std::min(chars_.size(), q + longest_integer + 1));
        if (n == q || n - q > longest_integer || n >= chars_.size())
            return;
        const ParsedInteger numerator = ar_parse_integer(chars_, q, n, false);
        if (!numerator.ok)
            return;
        std::size_t d = 0;
        if (chars_[n] == U'/')
            d = n + 1;
        else if (n + 2 < chars_.size() && chars_[n] == U' ' && chars_[n + 1] == U'/' && chars_[n + 2] == U' ')
            d = n + 3;
        else
            return;
        if (d >= chars_.size())
            return;
        const bool short_numerator = n - q == (numerator.value == 10 ? 2u : 1u);
        const std::size_t run_end = number_run_end(chars_, d, std::min(chars_.size(), d + longest_integer));
        for (std::size_t e = d + 1; e <= run_end; ++e) {
            if (!is_word_edge(punctuation_, chars_, e))
                continue;
            const ParsedInteger denominator = ar_parse_integer(chars_, d, e, false);
            if (!denominator.ok)
                continue;
            const bool short_denominator = e - d == (denominator.value == 10 ? 2u : 1u);
            if (short_numerator && short_denominator && takes_word(numerator.value, denominator.value))
                push(e, base, word_cost + x + numerator.adjustment);
            push(e, base | fraction_number_bit, number_cost + x + numerator.adjustment + denominator.adjustment);
        }
    }

private:
    void push(std::size_t end, std::int32_t kind, double cost) const
    {
        out_.push_back({std::string(), static_cast<std::uint32_t>(end), weight_from_cost(cost), kind});
    }

    const CharSet& punctuation_;
    std::span<const char32_t> chars_;
    bool negative_;
    std::vector<SpanCandidate>& out_;
};

std::uint64_t value_or_zero(std::span<const char32_t> chars, std::size_t start, std::size_t end)
{
    const ParsedInteger parsed = ar_parse_integer(chars, start, end, false);
    return parsed.ok ? parsed.value : 0;
}

std::string denominator_text(std::uint64_t numerator, std::uint64_t denominator, bool number_reading)
{
    if (!number_reading && takes_word(numerator, denominator)) {
        if (numerator == 1)
            return ar_fraction_words_one()[denominator];
        if (numerator == 2)
            return ar_fraction_words_two()[denominator];
        return ar_fraction_words_many()[denominator];
    }
    return ar_number_words(std::min(denominator, largest_spoken_number));
}

bool listed(const NumberedWords& words, std::string_view word)
{
    return !word.empty() && std::find(words.begin(), words.end(), word) != words.end();
}

// The number 1 to 10 whose words these are; 0 for any other text.
std::uint64_t small_number_of(std::string_view words)
{
    for (std::uint64_t n = 1; n <= 10; ++n)
        if (ar_number_words(n) == words)
            return n;
    return 0;
}

} // namespace

void ar_fraction_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                         std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const ArSign sign = ar_read_sign(chars, start);
    const std::size_t p = sign.number_start;
    const FractionWalk walk(punctuation, chars, sign.negative, out);
    walk.readings(p, false, false, 0);
    const std::size_t run_end = number_run_end(chars, p, std::min(chars.size(), p + longest_integer));
    for (std::size_t e = p + 1; e <= run_end; ++e) {
        const ParsedInteger whole = ar_parse_integer(chars, p, e, false);
        if (!whole.ok)
            continue;
        walk.readings(e, true, true, whole.adjustment);
        if (e < chars.size() && chars[e] == U' ')
            walk.readings(e + 1, true, false, whole.adjustment);
    }
}

void ar_fraction_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const std::size_t end = std::min<std::size_t>(candidate.end, chars.size());
    const ArSign sign = ar_read_sign(chars, start);
    std::size_t a = sign.number_start;
    std::string text = "fraction { ";
    if (sign.negative)
        text += "negative: \"true\" ";
    if ((candidate.rank & fraction_integer_bit) != 0) {
        const std::size_t i = number_run_end(chars, a, end);
        const ParsedInteger whole = ar_parse_integer(chars, a, i, false);
        if (whole.ok) {
            push_quoted_field(text, "integer_part", ar_number_words(whole.value));
            text += ' ';
        }
        a = i < end && chars[i] == U' ' ? i + 1 : i;
    }
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 0;
    if (const VulgarFraction* vulgar = vulgar_at(chars, a)) {
        numerator = vulgar->numerator;
        denominator = vulgar->denominator;
    } else {
        const std::size_t n = number_run_end(chars, a, end);
        numerator = value_or_zero(chars, a, n);
        std::size_t d = n;
        while (d < end && (chars[d] == U' ' || chars[d] == U'/'))
            ++d;
        denominator = value_or_zero(chars, d, end);
    }
    push_quoted_field(text, "numerator", ar_number_words(numerator));
    text += ' ';
    push_quoted_field(text, "denominator",
                      denominator_text(numerator, denominator, (candidate.rank & fraction_number_bit) != 0));
    text += " }";
    candidate.text = std::move(text);
}

const ArModule fraction_module{ar_fraction_propose, ar_fraction_render};

std::optional<std::string> ar_fraction_verbalize(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const std::optional<bool> negative = read_negative_flag(cursor);
    if (!negative)
        return std::nullopt;
    const OptionalFieldValue integer = next_optional_string_field(cursor, "integer_part");
    if (integer.outcome == OptionalField::error)
        return std::nullopt;
    const auto numerator = next_string_field(cursor, "numerator");
    const auto denominator = numerator ? next_string_field(cursor, "denominator") : std::nullopt;
    if (!denominator || cursor.index != fields.size())
        return std::nullopt;
    std::string words;
    if (*negative)
        words += "سالب ";
    if (integer.outcome == OptionalField::present) {
        words += integer.value;
        words += " و ";
    }
    const std::uint64_t n = small_number_of(*numerator);
    if ((n == 1 && listed(ar_fraction_words_one(), *denominator)) ||
        (n == 2 && listed(ar_fraction_words_two(), *denominator))) {
        words += *denominator;
    } else if (n >= 3 && listed(ar_fraction_words_many(), *denominator)) {
        words += *numerator;
        words += ' ';
        words += *denominator;
    } else {
        words += *numerator;
        words += " على ";
        words += *denominator;
    }
    return words;
}

} // namespace tavro::normaliser::ar
