#include "lang/vi/taggers/fraction.h"

#include "lang/common/field_text.h"
#include "lang/common/number_signs.h"
#include "lang/vi/graph_utils.h"
#include "lang/vi/taggers/readings.h"
#include "text/ascii_chars.h"

#include <array>

namespace tavro::normaliser::vi {

namespace {

constexpr std::array<ViVulgarFraction, 18> fraction_vulgar_rows = {{
    {U'\u00BD', "một", "hai"}, {U'\u00BC', "một", "tư"},  {U'\u00BE', "ba", "tư"},   {U'\u2153', "một", "ba"},
    {U'\u2154', "hai", "ba"},  {U'\u2155', "một", "năm"}, {U'\u2156', "hai", "năm"}, {U'\u2157', "ba", "năm"},
    {U'\u2158', "bốn", "năm"}, {U'\u2159', "một", "sáu"}, {U'\u215A', "năm", "sáu"}, {U'\u215B', "một", "tám"},
    {U'\u215C', "ba", "tám"},  {U'\u215D', "năm", "tám"}, {U'\u215E', "bảy", "tám"}, {U'\u2150', "một", "bảy"},
    {U'\u2151', "một", "chín"}, {U'\u2152', "một", "mười"},
}};

bool fraction_is_slash(char32_t c)
{
    return c == U'/' || c == U'\u2044';
}

// The integer part in front of a fraction, when there is one.
struct FractionInteger {
    SpelledNumber number;
    std::int64_t weight = 0;
};

std::string fraction_fields(const std::optional<SpelledNumber>& integer, std::string_view numerator,
                            std::string_view denominator)
{
    std::string fields;
    if (integer)
        append_field(fields, "integer_part", vi_number_words(*integer));
    append_field(fields, "numerator", numerator);
    append_field(fields, "denominator", denominator);
    return fields;
}

class FractionRun {
public:
    FractionRun(std::span<const char32_t> text, ReadingSink& sink) : text_(text), sink_(sink) {}

    void vulgar(std::size_t at, const std::optional<FractionInteger>& integer)
    {
        const ViVulgarFraction* row = vi_vulgar_fraction(text_[at]);
        if (row == nullptr)
            return;
        sink_.emit(at + 1, integer ? integer->weight : 0, [&] {
            return fraction_fields(integer ? std::optional(integer->number) : std::nullopt, row->numerator,
                                   row->denominator);
        });
    }

    // A numerator run at p, a slash, and each prefix of the denominator run.
    void slash_part(std::size_t p, const std::optional<FractionInteger>& integer)
    {
        const std::size_t n = text_.size();
        const std::int64_t before = integer ? integer->weight : 0;
        const std::optional<SpelledNumber> integer_number =
            integer ? std::optional(integer->number) : std::nullopt;
        ViDigits numerator;
        std::size_t q = p;
        while (q < n && is_ascii_digit(text_[q]))
            if (!numerator.push(text_[q++]))
                return;
        if (q >= n || !fraction_is_slash(text_[q]))
            return;
        const ViReading numerator_reading = vi_cardinal_weight(numerator.view());
        if (!numerator_reading.valid)
            return;
        const std::int64_t w_n = before + numerator_reading.weight;
        const auto numerator_words = [&] { return vi_number_words({numerator.view(), false}); };
        ViDigits denominator;
        for (std::size_t j = q + 1; j < n && is_ascii_digit(text_[j]) && denominator.push(text_[j]); ++j) {
            if (j == q + 1 && text_[j] == U'4')
                sink_.emit(j + 1, w_n, [&] { return fraction_fields(integer_number, numerator_words(), "tư"); });
            const ViReading denominator_reading = vi_cardinal_weight(denominator.view());
            if (denominator_reading.valid)
                sink_.emit(j + 1, w_n + denominator_reading.weight, [&] {
                    return fraction_fields(integer_number, numerator_words(),
                                           vi_number_words({denominator.view(), false}));
                });
        }
    }

    // After an integer part ending at end: a vulgar fraction right after
    // it or after one space, or a slash fraction after one space.
    void after_integer(std::size_t end, const FractionInteger& integer)
    {
        const std::size_t n = text_.size();
        const bool spaced = end < n && text_[end] == U' ';
        const std::size_t x = spaced ? end + 1 : end;
        if (x >= n)
            return;
        if (is_vulgar_fraction(text_[x]))
            vulgar(x, integer);
        else if (spaced && is_ascii_digit(text_[x]))
            slash_part(x, integer);
    }

    bool may_follow_integer(std::size_t end) const
    {
        const std::size_t n = text_.size();
        const bool spaced = end < n && text_[end] == U' ';
        const std::size_t x = spaced ? end + 1 : end;
        return x < n && (is_vulgar_fraction(text_[x]) || (spaced && is_ascii_digit(text_[x])));
    }

private:
    std::span<const char32_t> text_;
    ReadingSink& sink_;
};

// Whether anything after the first digit run at start could make a
// fraction: most digits are turned away after one look.
bool fraction_gate(std::span<const char32_t> text, std::size_t start)
{
    const std::size_t n = text.size();
    std::size_t r = start;
    while (r < n && r - start < ViDigits::capacity && is_ascii_digit(text[r]))
        ++r;
    if (r == n)
        return false;
    const char32_t c = text[r];
    if (c == U'.' || fraction_is_slash(c) || is_vulgar_fraction(c))
        return true;
    return c == U' ' && r + 1 < n && (is_ascii_digit(text[r + 1]) || is_vulgar_fraction(text[r + 1]));
}

} // namespace

const ViVulgarFraction* vi_vulgar_fraction(char32_t c)
{
    for (const ViVulgarFraction& row : fraction_vulgar_rows)
        if (row.character == c)
            return &row;
    return nullptr;
}

void vi_fraction_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink)
{
    const std::size_t n = text.size();
    if (start >= n)
        return;
    FractionRun run(text, sink);
    if (is_vulgar_fraction(text[start])) {
        run.vulgar(start, std::nullopt);
        return;
    }
    if (!is_ascii_digit(text[start]) || !fraction_gate(text, start))
        return;
    run.slash_part(start, std::nullopt);
    if (text[start] != U'0') {
        vi_walk_groups(text, start, [&](std::size_t g, std::string_view digits) {
            if (!run.may_follow_integer(g))
                return true;
            const ViReading reading = vi_large_cardinal_weight(digits);
            if (reading.valid)
                run.after_integer(g, {SpelledNumber{digits, true}, reading.weight});
            return true;
        });
    }
    ViDigits digits;
    std::size_t next = start;
    while (next < n && is_ascii_digit(text[next]))
        if (!digits.push(text[next++]))
            return;
    if (!run.may_follow_integer(next))
        return;
    const ViReading reading = vi_cardinal_weight(digits.view());
    if (reading.valid)
        run.after_integer(next, {SpelledNumber{digits.view(), false}, reading.weight});
}

namespace {

bool fraction_signed(std::span<const char32_t> chars, std::size_t pos)
{
    return chars[pos] == U'-' && pos + 1 < chars.size() &&
           (is_ascii_digit(chars[pos + 1]) || is_vulgar_fraction(chars[pos + 1]));
}

} // namespace

void ViFractionTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    vi_propose_signed(chars, pos, pos < chars.size() && fraction_signed(chars, pos), vi_fraction_scan, out);
}

void ViFractionTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    vi_render_signed(chars, start, "fraction", vi_fraction_scan, candidate);
}

const ViFractionTagger& vi_fraction_tagger()
{
    static const ViFractionTagger tagger;
    return tagger;
}

} // namespace tavro::normaliser::vi
