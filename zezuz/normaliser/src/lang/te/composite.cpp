// Signs and ranges spoken as one name: "©2024", "§12", two clock times
// joined by a dash ("10:30-11:45") and two numbers joined by an en dash
// ("1990–2000").

#include "lang/te/telugu.h"
#include "lang/common/code_points.h"
#include "lang/te/verbalize.h"
#include "tag/fields.h"
#include "text/split.h"

#include <array>
#include <vector>

namespace tavro::normaliser::te {
namespace {

constexpr std::int64_t composite_weight = 1030000;
// Subtracted from a clock reading's weight so that only its extra cost counts in a range: a time
// of weight 1100000 contributes 0.
constexpr std::int64_t time_base_weight = 1100000;
constexpr std::string_view range_joiner = " నుండి ";

struct Reading {
    std::int64_t cost;
    std::string words; // empty while proposing
};

// Takes one to six digits. A longer number with a leading zero is read digit by digit at an extra
// cost, so "007" is spelled out, while "0" and "12" are read as cardinals at cost 0.
std::optional<Reading> read_short_number(std::string_view text)
{
    const std::size_t count = code_point_count(text);
    if (count < 1 || count > 6 || !te_all_digits(text))
        return std::nullopt;
    const bool wants_words = !proposing();
    if (count > 1 && te_is_zero_digit(first_code_point(text)))
        return Reading{digit_by_digit_extra, wants_words ? *te_digit_words(text) : std::string()};
    std::string words;
    te_push_cardinal_from_digits(words, text);
    return Reading{0, wants_words ? std::move(words) : std::string()};
}

// Accepts one or two digits for the hour, then one or two groups of exactly two: "9:05" and
// "10:30:15" pass, "9:5" does not. Values are not checked here; that is left to te_time_tagger.
bool clock_shape(std::string_view text)
{
    const std::vector<std::string_view> parts = split_all(text, ':', 3);
    if (parts.size() != 2 && parts.size() != 3)
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const std::size_t count = code_point_count(parts[i]);
        if (!te_all_digits(parts[i]) || (i == 0 ? (count < 1 || count > 2) : count != 2))
            return false;
    }
    return true;
}

std::optional<Reading> read_clock_side(std::string_view text)
{
    if (!clock_shape(text))
        return std::nullopt;
    std::vector<SpanCandidate> times;
    ReadingSink collect = ReadingSink::collect(times);
    // The end position is a dummy 0, since these candidates never leave this function; the rerun
    // below must pass the same 0.
    te_time_tagger(text, 0, collect);
    if (times.empty())
        return std::nullopt;
    const SpanCandidate* best = &times.front();
    // Strictly smaller, so the earliest candidate wins a tie.
    for (const SpanCandidate& time : times)
        if (time.weight < best->weight)
            best = &time;
    Reading reading{best->weight - time_base_weight, {}};
    if (proposing())
        return reading;
    // The tagger yields token text, not speech, so the chosen reading is rendered, parsed back and
    // verbalised. Exactly one token with one nested class is expected; anything else gives no
    // reading.
    const std::string token =
        render_by_rerun(0, best->weight, best->rank, [&](ReadingSink& sink) { te_time_tagger(text, 0, sink); });
    const std::optional<TokenItems> items = parse_token_text("tokens { " + token + " }");
    if (!items || items->size() != 1 || items->front().size() != 1 ||
        items->front().front().kind != TokenField::Kind::nested)
        return std::nullopt;
    std::optional<std::string> words = te_verbalize_token(items->front().front().children);
    if (!words || words->empty())
        return std::nullopt;
    reading.words = std::move(*words);
    return reading;
}

// The span split at the first occurrence of a separator, one space trimmed
// on each side of it.
std::optional<std::pair<std::string_view, std::string_view>> split_range(std::string_view span,
                                                                         std::string_view separator)
{
    // Only the first separator splits. A second one stays in the right side, where the digit
    // checks of both readers refuse it.
    const std::size_t at = span.find(separator);
    if (at == std::string_view::npos)
        return std::nullopt;
    return std::pair{te_drop_trailing(span.substr(0, at), ' '), te_drop_leading(span.substr(at + separator.size()), ' ')};
}

void emit_range(ReadingSink& sink, std::uint32_t end, const Reading& left, const Reading& right)
{
    // The costs of both sides are added to the base, so two plain numbers give 0 + 0 + 1030000.
    sink.emit(end, left.cost + right.cost + composite_weight, class_composite,
              [&] { return *name_field(left.words + std::string(range_joiner) + right.words); });
}

void signed_number(std::string_view span, std::string_view sign, std::string_view word, std::uint32_t end,
                   ReadingSink& sink)
{
    if (span.size() < 2 || !span.starts_with(sign))
        return;
    // No space is skipped after the sign: "§12" is read, but "§ 12" fails the digit check, and so
    // does a sign standing alone.
    if (const std::optional<Reading> number = read_short_number(span.substr(sign.size())))
        sink.emit(end, number->cost + composite_weight, class_composite,
                  [&] { return *name_field(std::string(word) + number->words); });
}

} // namespace

void te_composite_tagger(std::string_view span, std::uint32_t end, ReadingSink& sink)
{
    signed_number(span, "©", "కాపీరైట్ ", end, sink);
    signed_number(span, "§", "విభాగం ", end, sink);
    // Both sides of a time range need a colon, so spans without one skip the three splits.
    if (span.find(':') != std::string_view::npos) {
        for (const std::string_view separator : {std::string_view("-"), std::string_view("–"), std::string_view("—")}) {
            const auto sides = split_range(span, separator);
            if (!sides)
                continue;
            const std::optional<Reading> left = read_clock_side(sides->first);
            // The right side is read only once the left has succeeded, which spares a second run
            // of the time tagger.
            const std::optional<Reading> right = left ? read_clock_side(sides->second) : std::nullopt;
            if (left && right)
                emit_range(sink, end, *left, *right);
        }
    }
    // Number ranges take the en dash only. A hyphen between two years is handled by year_range in
    // the date tagger, at the same weight of 1030000.
    if (const auto sides = split_range(span, "–")) {
        const std::optional<Reading> left = read_short_number(sides->first);
        const std::optional<Reading> right = left ? read_short_number(sides->second) : std::nullopt;
        if (left && right)
            emit_range(sink, end, *left, *right);
    }
}

} // namespace tavro::normaliser::te
