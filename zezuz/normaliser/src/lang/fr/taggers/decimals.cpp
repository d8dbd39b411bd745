#include "lang/fr/render_list.h"
#include "lang/fr/taggers/digit_run.h"
#include "lang/fr/taggers/taggers.h"
#include "lang/fr/word_tables.h"

#include <algorithm>

namespace tavro::normaliser::fr {
namespace {

constexpr std::size_t longest_scaled_whole = 6;

void add_digit_word(char32_t d, std::string& out)
{
    if (!out.empty())
        out += ' ';
    out += d == '0' ? fr_zero_word() : *fr_unit_word(d);
}

void add_zeros(std::size_t count, std::string& out)
{
    for (std::size_t i = 0; i < count; ++i)
        add_digit_word('0', out);
}

bool zeros_only(Chars digits)
{
    return std::all_of(digits.begin(), digits.end(), [](char32_t c) { return c == '0'; });
}

// Pairs from the left, at least two, then what is left read digit by digit:
// nothing, one digit, "0" and a digit, or zeros only. None when a pair would
// start with "0" or the digits do not split so.
std::optional<std::string> pairs_reading(Chars d)
{
    if (d.size() < 4)
        return std::nullopt;
    std::string words;
    std::size_t i = 0;
    for (std::size_t pairs = 0;; ++pairs) {
        if (pairs >= 2) {
            const Chars rest = d.subspan(i);
            if (rest.size() <= 1 || (rest.size() == 2 && rest[0] == '0') || zeros_only(rest)) {
                for (const char32_t c : rest)
                    add_digit_word(c, words);
                return words;
            }
        }
        if (i + 2 > d.size() || d[i] == '0')
            return std::nullopt;
        if (!words.empty())
            words += ' ';
        fr_push_two_digits(d[i], d[i + 1], words);
        i += 2;
    }
}

struct FractionReading {
    std::string words;
    std::int64_t adjustment;
};

// The digits after the comma as the French say them, by the first kind of
// reading that fits; none for a fraction without a reading.
std::optional<FractionReading> fraction_reading(Chars d)
{
    const std::size_t n = d.size();
    if (n == 0)
        return std::nullopt;
    if (n >= 2 && d[0] != '0' && zeros_only(d.subspan(2))) {
        std::string words;
        fr_push_two_digits(d[0], d[1], words);
        add_zeros(n - 2, words);
        return FractionReading{std::move(words), -20};
    }
    if (auto pairs = pairs_reading(d))
        return FractionReading{std::move(*pairs), -20};
    if (zeros_only(d.subspan(1))) {
        std::string words;
        add_digit_word(d[0], words);
        add_zeros(n - 1, words);
        return FractionReading{std::move(words), -10};
    }
    if (d[0] == '0') {
        std::string words;
        for (const char32_t c : d)
            add_digit_word(c, words);
        return FractionReading{std::move(words), 0};
    }
    if (n >= 3 && zeros_only(d.subspan(3))) {
        std::string words;
        fr_push_three_digits(d.first(3), words);
        add_zeros(n - 3, words);
        return FractionReading{std::move(words), 10};
    }
    return std::nullopt;
}

std::int32_t rank_of(FrReadingKind kind)
{
    return kind == FrReadingKind::standard ? 0 : fr_other_reading_rank;
}

// One run of the recognition from pos. In render mode (wanted set) only
// readings ending at the wanted end are built, with their text.
void scan_decimals(Chars chars, std::size_t pos, std::optional<std::size_t> wanted, std::vector<SpanCandidate>& out)
{
    const bool negative = chars[pos] == '-';
    const std::size_t s = pos + (negative ? 1 : 0);
    if (s >= chars.size() || !fr_is_digit(chars[s]))
        return;
    const auto head = [&](Chars integer, std::string& text) {
        text = negative ? "decimal { negative: \"true\" integer_part: \"" : "decimal { integer_part: \"";
        const FrReadingKind kind = fr_spell_cardinal(integer, text);
        text += '"';
        return kind;
    };
    const auto add = [&](std::size_t end, std::int64_t weight, std::int32_t rank, std::string text) {
        out.push_back({std::move(text), static_cast<std::uint32_t>(end), weight, rank});
    };
    const auto quantity_tail = [](const WordTableEntry& scale) {
        return " quantity: \"" + scale.spoken + "\" preserve_order: true }";
    };

    // A decimal comma after any digit of the integer run.
    fr_walk_digit_run(chars, s, [&](std::size_t comma) {
        if (comma + 1 >= chars.size() || chars[comma] != ',' || !fr_is_digit(chars[comma + 1]))
            return;
        const Chars integer = chars.subspan(s, comma - s);
        const FrReadingKind kind = fr_cardinal_check(integer);
        if (kind == FrReadingKind::none)
            return;
        for (std::size_t e = comma + 2; e <= chars.size() && fr_is_digit(chars[e - 1]); ++e) {
            const auto fraction = fraction_reading(chars.subspan(comma + 1, e - comma - 1));
            if (!fraction)
                continue;
            const std::int64_t weight = fr_number_weight + fraction->adjustment;
            const auto body = [&](std::string& text) {
                head(integer, text);
                text += " fractional_part: \"" + fraction->words + '"';
            };
            if (!wanted || *wanted == e) {
                std::string text;
                if (wanted) {
                    body(text);
                    text += " preserve_order: true }";
                }
                add(e, weight, rank_of(kind), std::move(text));
            }
            if (e < chars.size() && chars[e] == ' ') {
                PrefixWalk walk = word_table_prefix_walk(fr_scale_words(), chars, e + 1);
                while (const auto scale = word_table_prefix_next(walk)) {
                    const std::size_t end = e + 1 + scale->consumed;
                    if (wanted && *wanted != end)
                        continue;
                    std::string text;
                    if (wanted) {
                        body(text);
                        text += quantity_tail(*scale->entry);
                    }
                    add(end, weight + scale->entry->weight, rank_of(kind), std::move(text));
                }
            }
        }
    });

    // A whole number of up to six digits before a scale word.
    std::u32string digits;
    for (std::size_t i = s; i < chars.size(); ++i) {
        if (fr_is_digit(chars[i])) {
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
            if (wanted && *wanted != end)
                continue;
            std::string text;
            if (wanted) {
                head(digits, text);
                text += quantity_tail(*scale->entry);
            }
            add(end, fr_number_weight + scale->entry->weight, rank_of(*kind), std::move(text));
        }
    }
}

} // namespace

void FrDecimalTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    scan_decimals(chars, pos, std::nullopt, out);
}

void FrDecimalTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    fr_render_through_list(candidate, [&](RenderedReadings& list) {
        scan_decimals(chars, start, candidate.end, list);
        std::erase_if(list, [](const SpanCandidate& reading) { return reading.text.empty(); });
    });
}

} // namespace tavro::normaliser::fr
