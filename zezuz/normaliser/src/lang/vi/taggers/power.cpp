/*
 * Reads a short letter base, a caret and an exponent as plain name tokens. The tagger gathers the
 * base letter by letter and, at the caret, hands it to read_exponent, which walks the digits and
 * pushes one candidate for each end where a number can stop. All candidates of one power share the
 * Exponent record, which carries the base, the sign and the output list.
 */
#include "lang/vi/taggers/power.h"

#include "lang/vi/graph_utils.h"
#include "lang/vi/taggers/base.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::vi {
namespace {

// Sits 10,000 below exponent_weight, and unlike that one takes no cardinal weight on top.
constexpr std::int64_t short_reading_weight = 1'050'000;
constexpr std::int64_t exponent_weight = 1'060'000;
constexpr std::size_t longest_base = 4;
constexpr std::size_t exponent_digits_most = 21;
// A head of three digits and six groups of three make 21 digits, the same limit as for plain
// digits.
constexpr std::size_t exponent_groups_most = 6;

// The out pointer is borrowed from the caller of propose and must outlive the record.
struct Exponent {
    std::span<const char32_t> chars;
    std::string base;
    bool negative = false;
    std::vector<SpanCandidate>* out = nullptr;

    // The reading's words, grouped when it was written with dots.
    void push(std::size_t end, std::string_view digits, bool grouped, std::int64_t weight) const
    {
        std::string words;
        const ViReading reading = grouped ? vi_read_grouped(digits, words) : vi_read_cardinal(digits, words);
        // The weight was checked before the call, but the words come from a separate reading that
        // can also fail; then nothing is pushed.
        if (!reading.valid)
            return;
        std::string text = "name: \"" + base + " mũ ";
        if (negative)
            text += "âm ";
        text += words;
        text += '"';
        out->push_back({std::move(text), static_cast<std::uint32_t>(end), exponent_weight + weight, 0});
    }

    // Takes no account of the sign, so it may be called only for an unsigned exponent.
    void push_short(std::size_t end, std::string_view reading) const
    {
        out->push_back({"name: \"" + base + " " + std::string(reading) + "\"", static_cast<std::uint32_t>(end),
                        short_reading_weight, 0});
    }
};

void read_exponent(const Exponent& exponent, std::size_t caret)
{
    const std::span<const char32_t> chars = exponent.chars;
    const std::size_t e = caret + 1;
    if (e >= chars.size())
        return;
    // The sign goes into a copy, because the caller's record is const and the short words are
    // pushed from it unsigned.
    Exponent signed_exponent = exponent;
    std::size_t d = e;
    // 0x2212 is the Unicode minus sign. A signed exponent skips the short words, so "x^-2" is read
    // only with "mũ âm".
    if (chars[e] == '-' || chars[e] == 0x2212) {
        signed_exponent.negative = true;
        d = e + 1;
    } else if (chars[e] == '2') {
        // Only the first digit is looked at, so "x^25" also gets this reading, ending after the
        // "2".
        exponent.push_short(e + 1, "bình phương");
    } else if (chars[e] == '3') {
        exponent.push_short(e + 1, "lập phương");
    }
    if (d >= chars.size() || !is_ascii_digit(chars[d]))
        return;
    std::string digits;
    // A number that starts with zero is not read as dotted groups; the plain pass below still
    // takes it.
    if (chars[d] != '0') {
        std::size_t k = d;
        while (k < chars.size() && is_ascii_digit(chars[k]) && k - d < 3)
            digits.push_back(static_cast<char>(chars[k++]));
        for (std::size_t group = 0; group < exponent_groups_most; ++group) {
            // For "x^1.000" the head is "1" and k is 3; the group is complete, so digits becomes
            // "1000" and k moves to 7, the end of the candidate.
            if (k + 3 >= chars.size() || chars[k] != '.' || !is_ascii_digit(chars[k + 1]) || !is_ascii_digit(chars[k + 2]) ||
                !is_ascii_digit(chars[k + 3]))
                break;
            for (std::size_t i = 1; i <= 3; ++i)
                digits.push_back(static_cast<char>(chars[k + i]));
            k += 4;
            const ViReading weight = vi_large_cardinal_weight(digits);
            if (weight.valid)
                signed_exponent.push(k, digits, true, weight.weight);
        }
    }
    // The plain pass starts again at the first digit and stops at a dot, so "x^1.000" gives it
    // just the "1".
    digits.clear();
    for (std::size_t k = d; k < chars.size() && is_ascii_digit(chars[k]) && digits.size() < exponent_digits_most; ++k) {
        digits.push_back(static_cast<char>(chars[k]));
        const ViReading weight = vi_cardinal_weight(digits);
        if (weight.valid)
            signed_exponent.push(k + 1, digits, false, weight.weight);
    }
}

} // namespace

// Walks the letters exactly as propose does, and the two must stay in step. "abcde^2" fails at the
// "a", whose caret is five letters away, but holds at the "b".
bool vi_has_power_head(std::span<const char32_t> chars, std::size_t pos)
{
    for (std::size_t k = pos; k < chars.size() && k - pos < longest_base && is_ascii_letter(chars[k]); ++k)
        if (k + 1 < chars.size() && chars[k + 1] == '^')
            return true;
    return false;
}

void ViPowerTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    Exponent exponent{chars, std::string(), false, &out};
    for (std::size_t k = pos; k < chars.size() && k - pos < longest_base && is_ascii_letter(chars[k]); ++k) {
        exponent.base.push_back(static_cast<char>(chars[k]));
        if (k + 1 < chars.size() && chars[k + 1] == '^') {
            read_exponent(exponent, k + 1);
            return;
        }
    }
}

} // namespace tavro::normaliser::vi
