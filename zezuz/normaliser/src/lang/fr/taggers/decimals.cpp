#include "lang/common/reading_sink.h"
#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/word_tables.h"
#include "text/ascii_chars.h"

#include <algorithm>

namespace tavro::normaliser::fr {
namespace {

constexpr std::size_t longest_scaled_whole = 6;

// How the digits after a decimal comma are read, tried in this order.
enum class FractionKind {
    two_digits,   // "25", "250": a two-digit number, then zeros
    pairs,        // "1234": pairs from the left, then what is left digit by digit
    one_digit,    // "5", "500": a digit, then zeros
    zero_first,   // "05": every digit alone
    three_digits, // "125", "1250": a three-digit number, then zeros
};

std::int64_t weight_adjustment(FractionKind kind)
{
    switch (kind) {
    case FractionKind::two_digits:
    case FractionKind::pairs: return -20;
    case FractionKind::one_digit: return -10;
    case FractionKind::zero_first: return 0;
    case FractionKind::three_digits: return 10;
    }
    return 0;
}

// The fractional digits after one comma, indexed so that the kind of every
// prefix is found in constant time: a long fraction costs one step per end.
class FractionDigits {
public:
    explicit FractionDigits(Chars digits) : d_(digits), nonzero_from_(digits.size() + 1, digits.size())
    {
        for (std::size_t i = digits.size(); i-- > 0;)
            nonzero_from_[i] = digits[i] != '0' ? i : nonzero_from_[i + 1];
        for (std::size_t i = 4; i < digits.size(); i += 2)
            if (digits[i] == '0') {
                zero_pair_ = i;
                break;
            }
    }

    // The kind of the first n digits, none when they have no reading.
    std::optional<FractionKind> kind(std::size_t n) const
    {
        if (n == 0 || n > d_.size())
            return std::nullopt;
        const bool lead = d_[0] != '0';
        if (n >= 2 && lead && zeros(2, n))
            return FractionKind::two_digits;
        if (n >= 4 && lead && d_[2] != '0' && pairs_fit(n))
            return FractionKind::pairs;
        if (zeros(1, n))
            return FractionKind::one_digit;
        if (!lead)
            return FractionKind::zero_first;
        if (n >= 3 && zeros(3, n))
            return FractionKind::three_digits;
        return std::nullopt;
    }

private:
    bool zeros(std::size_t from, std::size_t to) const { return from >= to || nonzero_from_[from] >= to; }

    // Pairs are taken from the left while they start with a non-zero digit;
    // from the third pair on the scan stops where at most one digit, "0" and
    // a digit, or only zeros are left. A pair starting with "0" elsewhere
    // leaves no reading.
    bool pairs_fit(std::size_t n) const
    {
        const std::size_t stop = zero_pair_;
        if (stop == none || stop + 1 >= n)
            return true;
        return n - stop == 2 || zeros(stop, n);
    }

    static constexpr std::size_t none = static_cast<std::size_t>(-1);
    Chars d_;
    std::vector<std::size_t> nonzero_from_;
    std::size_t zero_pair_ = none;
};

void add_digit_word(char32_t d, std::string& out)
{
    if (!out.empty())
        out += ' ';
    out += d == '0' ? fr_zero_word() : *fr_unit_word(d);
}

// The words of digits read as kind says.
std::string fraction_words(Chars d, FractionKind kind)
{
    std::string words;
    std::size_t i = 0;
    switch (kind) {
    case FractionKind::two_digits:
        fr_push_two_digits(d[0], d[1], words);
        i = 2;
        break;
    case FractionKind::pairs:
        // Pairs until fewer than two digits remain or the next starts with
        // "0" (then only "0" and a digit, or zeros, are left).
        for (; i + 2 <= d.size() && d[i] != '0'; i += 2) {
            if (!words.empty())
                words += ' ';
            fr_push_two_digits(d[i], d[i + 1], words);
        }
        break;
    case FractionKind::three_digits:
        fr_push_three_digits(d.first(3), words);
        i = 3;
        break;
    case FractionKind::one_digit:
    case FractionKind::zero_first: break;
    }
    for (; i < d.size(); ++i)
        add_digit_word(d[i], words);
    return words;
}

// One run of the recognition from pos; texts are built only for the reading
// the sink renders.
void scan_decimals(Chars chars, std::size_t pos, ReadingSink& sink)
{
    const bool negative = chars[pos] == '-';
    const std::size_t s = pos + (negative ? 1 : 0);
    if (s >= chars.size() || !is_ascii_digit(chars[s]))
        return;
    const auto head = [&](Chars integer, std::string& text) {
        text = negative ? "decimal { negative: \"true\" integer_part: \"" : "decimal { integer_part: \"";
        const FrReadingKind kind = fr_spell_cardinal(integer, text);
        text += '"';
        return kind;
    };
    const auto quantity_tail = [](const WordTableEntry& scale) {
        return " quantity: \"" + scale.spoken + "\" preserve_order: true }";
    };

    // A decimal comma after any digit of the integer run.
    fr_walk_digit_run(chars, s, [&](std::size_t comma) {
        if (comma + 1 >= chars.size() || chars[comma] != ',' || !is_ascii_digit(chars[comma + 1]))
            return;
        const Chars integer = chars.subspan(s, comma - s);
        const FrReadingKind kind = fr_cardinal_check(integer);
        if (kind == FrReadingKind::none)
            return;
        std::size_t last = comma + 1;
        while (last < chars.size() && is_ascii_digit(chars[last]))
            ++last;
        const Chars digits = chars.subspan(comma + 1, last - comma - 1);
        const FractionDigits fraction(digits);
        for (std::size_t e = comma + 2; e <= last; ++e) {
            const auto reading = fraction.kind(e - comma - 1);
            if (!reading)
                continue;
            const std::int64_t weight = fr_number_weight + weight_adjustment(*reading);
            const auto body = [&](std::string& text) {
                head(integer, text);
                text += " fractional_part: \"" + fraction_words(digits.first(e - comma - 1), *reading) + '"';
            };
            sink.emit(e, weight, fr_reading_rank(kind), [&] {
                std::string text;
                body(text);
                return text + " preserve_order: true }";
            });
            if (e < chars.size() && chars[e] == ' ') {
                PrefixWalk walk = word_table_prefix_walk(fr_scale_words(), chars, e + 1);
                while (const auto scale = word_table_prefix_next(walk)) {
                    const std::size_t end = e + 1 + scale->consumed;
                    sink.emit(end, weight + scale->entry->weight, fr_reading_rank(kind), [&] {
                        std::string text;
                        body(text);
                        return text + quantity_tail(*scale->entry);
                    });
                }
            }
        }
    });

    // A whole number of up to six digits before a scale word.
    std::u32string digits;
    for (std::size_t i = s; i < chars.size(); ++i) {
        if (is_ascii_digit(chars[i])) {
            if (digits.size() == longest_scaled_whole)
                break;
            digits.push_back(chars[i]);
            continue;
        }
        if (chars[i] != ' ')
            break;
        PrefixWalk walk = word_table_prefix_walk(fr_scale_words(), chars, i + 1);
        std::optional<FrReadingKind> kind;
        while (const auto scale = word_table_prefix_next(walk)) {
            if (!kind)
                kind = fr_cardinal_check(digits);
            if (*kind == FrReadingKind::none)
                break;
            const std::size_t end = i + 1 + scale->consumed;
            sink.emit(end, fr_number_weight + scale->entry->weight, fr_reading_rank(*kind), [&] {
                std::string text;
                head(digits, text);
                return text + quantity_tail(*scale->entry);
            });
        }
    }
}

} // namespace

void FrDecimalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    ReadingSink sink = ReadingSink::collect(out);
    scan_decimals(chars, pos, sink);
}

void FrDecimalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    render_by_rerun(candidate, [&](ReadingSink& sink) { scan_decimals(chars, start, sink); });
}

} // namespace tavro::normaliser::fr
