#include "lang/ar/decimal.h"

#include "lang/ar/digits.h"
#include "lang/ar/number_words.h"
#include "lang/common/numbers.h"
#include "lang/common/span_white.h"
#include "lang/common/verbalizers.h"
#include "text/utf8.h"

#include <array>
#include <limits>

namespace tavro::normaliser::ar {
namespace {

constexpr double plain_cost = 1.1;
constexpr double spaced_quantity_offset = -0.1;
constexpr double absent_whole_offset = 0.001;
constexpr std::size_t most_fraction_digits = 4;
// Twelve significant digits and three commas: no longer whole part reads.
constexpr std::size_t longest_whole_part = 15;

constexpr std::int32_t negative_bit = 1;
constexpr std::int32_t quantity_bit = 2;
constexpr std::int32_t absent_whole_bit = 4;

constexpr std::array<std::u32string_view, 4> quantity_words{U"مليون", U"مليار", U"تريليون", U"بليار"};
constexpr std::array<std::string_view, 4> denominators{"من عشرة", "من مئة", "من ألف", "من عشرة آلاف"};

bool is_separator(std::span<const char32_t> chars, std::size_t i)
{
    const char32_t c = ar_digit_char(chars, i);
    return c == U'.' || c == U',';
}

} // namespace

void ar_decimal_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                        std::vector<SpanCandidate>& out)
{
    if (start >= chars.size() || !has_clear_left(punctuation, chars, start))
        return;
    const ArSign sign = ar_read_sign(chars, start);
    const std::size_t p = sign.number_start;
    const bool negative = sign.negative;
    for (std::size_t a = p; a < chars.size() && a - p <= longest_whole_part; ++a) {
        if (reads_as_digit(chars, a))
            continue;
        if (!is_separator(chars, a))
            return;
        const bool absent = a == p;
        double whole_adjustment = 0;
        if (!absent) {
            const ParsedInteger whole = ar_parse_integer(chars, p, a, false);
            if (!whole.ok)
                continue;
            whole_adjustment = whole.adjustment;
        }
        std::uint64_t fraction = 0;
        for (std::size_t k = 1; k <= most_fraction_digits && a + k < chars.size() && reads_as_digit(chars, a + k); ++k) {
            fraction = fraction * 10 + static_cast<std::uint64_t>(ar_digit_char(chars, a + k) - U'0');
            const std::size_t g = a + k + 1;
            const double base = plain_cost + whole_adjustment + ar_hundred_groups(fraction);
            const auto push = [&](std::size_t e, bool quantity, double offset) {
                if (!is_word_edge(punctuation, chars, e))
                    return;
                const std::int32_t kind = (negative ? negative_bit : 0) + (quantity ? quantity_bit : 0);
                out.push_back({std::string(), static_cast<std::uint32_t>(e), weight_from_cost(base + offset), kind});
                if (absent)
                    out.push_back({std::string(), static_cast<std::uint32_t>(e),
                                   weight_from_cost(base + offset + absent_whole_offset), kind + absent_whole_bit});
            };
            push(g, false, 0);
            for (const std::u32string_view word : quantity_words)
                if (holds_at(chars, g, word))
                    push(g + word.size(), true, 0);
            if (g < chars.size() && is_span_white(chars[g]))
                for (const std::u32string_view word : quantity_words)
                    if (holds_at(chars, g + 1, word))
                        push(g + 1 + word.size(), true, spaced_quantity_offset);
        }
    }
}

void ar_decimal_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate)
{
    const ArSign sign = ar_read_sign(chars, start);
    const std::size_t p = sign.number_start;
    const bool negative = sign.negative;
    std::size_t b = std::min<std::size_t>(candidate.end, chars.size());
    std::u32string_view quantity;
    if ((candidate.rank & quantity_bit) != 0)
        for (const std::u32string_view word : quantity_words)
            if (b >= p + word.size() && holds_at(chars, b - word.size(), word)) {
                quantity = word;
                b -= word.size();
                if (b > p && is_span_white(chars[b - 1]))
                    --b;
                break;
            }
    std::size_t c = b;
    while (c > p && reads_as_digit(chars, c - 1))
        --c;
    if (c == p)
        return;
    const std::size_t whole_end = c - 1;
    std::string whole;
    if (whole_end > p) {
        std::uint64_t value = 0;
        constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
        for (std::size_t i = p; i < whole_end; ++i)
            if (reads_as_digit(chars, i)) {
                const auto d = static_cast<std::uint64_t>(ar_digit_char(chars, i) - U'0');
                value = value > (most - d) / 10 ? most : value * 10 + d;
            }
        whole = ar_number_words(std::min(value, largest_spoken_number));
    } else if ((candidate.rank & absent_whole_bit) != 0) {
        whole = "0";
    }
    std::uint64_t fraction = 0;
    for (std::size_t i = c; i < b; ++i)
        fraction = std::min(fraction * 10 + static_cast<std::uint64_t>(ar_digit_char(chars, i) - U'0'), largest_spoken_number);
    const std::size_t digits = b - c;
    if (digits == 0)
        return;
    std::string text = negative ? "decimal { negative: \"true\" integer_part: \"" : "decimal { integer_part: \"";
    text += whole;
    text += "\" fractional_part: \"و" + ar_number_words(fraction) + " ";
    text += denominators[std::min(digits, denominators.size()) - 1];
    text += "\"";
    if (!quantity.empty())
        text += " quantity: \"" + to_utf8(std::span<const char32_t>(quantity.data(), quantity.size())) + "\"";
    candidate.text = text + " }";
}

const ArModule decimal_module{ar_decimal_propose, ar_decimal_render};

std::optional<std::string> ar_decimal_verbalize(const FieldList& fields)
{
    FieldCursor cursor{&fields};
    const std::optional<bool> negative = read_negative_flag(cursor);
    if (!negative)
        return std::nullopt;
    const auto whole = next_string_field(cursor, "integer_part");
    const auto fraction = next_string_field(cursor, "fractional_part");
    if (!whole || !fraction)
        return std::nullopt;
    const OptionalFieldValue quantity = next_optional_string_field(cursor, "quantity");
    if (quantity.outcome == OptionalField::error || (quantity.outcome == OptionalField::present && quantity.value.empty()) ||
        cursor.index != fields.size())
        return std::nullopt;
    std::string spoken = *negative ? "سالب " : "";
    spoken.append(*whole).append(" ").append(*fraction);
    if (quantity.outcome == OptionalField::present)
        spoken.append(" ").append(quantity.value);
    return spoken;
}

} // namespace tavro::normaliser::ar
