// Integers, signed numbers, ranges, ratios, sums and powers. Plain
// integers and two-number ranges, ratios and sums are proposed without
// their words; render reads them again from the span.

#include "lang/pl/counted_nouns.h"
#include "lang/pl/frame.h"
#include "lang/pl/math_readings.h"
#include "lang/pl/number_readers.h"
#include "lang/pl/number_words.h"
#include "lang/pl/taggers/taggers.h"
#include "text/ascii_chars.h"
#include "text/unicode_classes.h"

#include <array>

namespace tavro::normaliser::pl {
namespace {

constexpr std::string_view power_words = "do potęgi ";

struct RangeSeparator {
    std::string_view written;
    bool genitive_right;
    std::int64_t offset;
};
constexpr std::array<RangeSeparator, 5> range_separators{{
    {"-", true, 0},
    {"–", true, 0},
    {"—", true, 0},
    {":", true, 50000},
    {"+", false, 0},
}};

// The byte offset of the first letter of a text, or none.
std::optional<std::size_t> first_letter(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        std::size_t length = 0;
        if (pl_is_letter(decode_at(text, at, length)))
            return at;
        at += length;
    }
    return std::nullopt;
}

// Whether the letters scanned so far can still make a power: "x^2" or
// "... do potęgi 3".
bool letters_may_continue(std::string_view rest)
{
    if (rest.empty())
        return true;
    if (is_ascii_letter(static_cast<unsigned char>(rest.front()))) {
        if (rest.size() == 1)
            return true;
        return rest[1] == '^' && (rest.size() == 2 || is_ascii_digits(rest.substr(2)));
    }
    const auto letter = first_letter(rest);
    if (!letter)
        return true;
    const std::string_view t = rest.substr(*letter);
    if (t.size() <= power_words.size())
        return power_words.starts_with(t);
    return t.starts_with(power_words) && is_ascii_digits(t.substr(power_words.size()));
}

// A plain integer the tagger proposes: at most 12 digits without a leading
// zero, or any digits when there is no sign.
bool plain_integer_read(std::string_view rest, std::string_view sign)
{
    if (rest.empty())
        return false;
    const bool short_plain = rest.size() <= 12 && (rest.size() == 1 || rest.front() != '0');
    return short_plain || sign.empty();
}

std::optional<std::int64_t> range_weight(std::string_view text)
{
    for (const RangeSeparator& s : range_separators) {
        const auto at = text.find(s.written);
        if (at == std::string_view::npos)
            continue;
        if (pl_can_read_cardinal(text.substr(0, at), false) &&
            pl_can_read_cardinal(text.substr(at + s.written.size()), s.genitive_right))
            return pl_number_weight + s.offset;
    }
    return std::nullopt;
}

} // namespace

void PlNumberTagger::propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const
{
    const char32_t first = chars[pos];
    const bool letter_power = is_ascii_letter(first) && pos + 1 < chars.size() && chars[pos + 1] == '^';
    if (!is_ascii_digit(first) && !pl_is_sign(first) && !letter_power)
        return;
    bool letter_seen = false;
    bool digits_only = true; // after a sign
    const auto accept = [&](char32_t c, std::string_view text) {
        if (!is_ascii_digit(c) && !(pl_is_sign(c) && text.size() <= 3))
            digits_only = false;
        if (text.size() > pl_longest_numeric_span && !digits_only)
            return false;
        const std::string_view rest = pl_split_sign(text).rest;
        if (!pl_is_letter(c) && !letter_seen)
            return true;
        letter_seen = true;
        return letters_may_continue(rest);
    };
    const auto evaluate = [&](std::size_t end, std::string_view text, std::vector<SpanCandidate>& found) {
        const auto [rest, sign] = pl_split_sign(text);
        if (rest.empty() || is_ascii_digits(rest)) {
            if (plain_integer_read(rest, sign))
                push_deferred(found, end, pl_number_weight);
            return;
        }
        if (const auto weight = range_weight(text)) {
            push_deferred(found, end, *weight);
            return;
        }
        // A grouped number's words are the first reading; digits and spaces
        // make no other.
        if (pl_is_number_text(rest)) {
            push_deferred(found, end, pl_number_weight);
            return;
        }
        if (rest.find_first_not_of("0123456789 \xC2\xA0") == std::string_view::npos)
            return;
        const char32_t last = chars[end - 1];
        if (is_ascii_digit(last) || (last >= 128 && is_numeric(last)))
            push_readings(found, end, pl_number_weight, pl_math_readings(text));
    };
    run_frame(chars, pos, out, {pl_number_weight}, accept, evaluate);
}

void PlNumberTagger::render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const
{
    if (!candidate.text.empty())
        return;
    const std::string span = span_text(chars, start, candidate.end);
    const auto [rest, sign] = pl_split_sign(span);
    if (is_ascii_digits(rest) && plain_integer_read(rest, sign)) {
        // "w 5 klasie" is "w piątej klasie": a number before a place in an
        // order after its preposition is its ordinal.
        if (sign.empty())
            if (const auto ordinal = pl_ordinal_before_noun(rest, chars, start, candidate.end)) {
                write_spoken(candidate, *ordinal);
                return;
            }
        // "do 5 osób" is "do pięciu osób": a preposition of the genitive
        // puts the number in the genitive, one in the noun's gender ("od 1
        // osoby" is "od jednej osoby").
        const bool genitive = sign.empty() && pl_after_genitive_preposition(chars, start);
        const bool feminine = genitive ? rest == "1" && pl_genitive_feminine_noun(chars, candidate.end)
                                       : pl_counts_feminine(rest, chars, candidate.end);
        auto words =
            genitive && feminine ? std::optional<std::string>("jednej") : pl_cardinal_words(rest, feminine, genitive);
        if (!words && genitive)
            words = pl_cardinal_words(rest, feminine, false);
        if (!words)
            words = pl_digit_words(rest);
        if (words)
            write_spoken(candidate, std::string(sign) + *words);
        return;
    }
    const Readings readings = pl_math_readings(span);
    if (candidate.rank >= 0 && static_cast<std::size_t>(candidate.rank) < readings.size())
        write_spoken(candidate, readings[static_cast<std::size_t>(candidate.rank)].text);
}

} // namespace tavro::normaliser::pl
