#pragma once
// The Greek classifier, the language's one tagger: from a span start it
// grows a span character by character, crossing a space only where the
// span may go on (a number before a unit, a month or a scale word; any
// span led by an ASCII letter, "(" or "+"), and at each word boundary asks
// every reader whose preconditions the span meets. Candidates carry no
// text; their kind and weight name the reader that renders the chosen one.

#include "language.h"

namespace tavro::normaliser::el {

// Span kinds: the rank of a Greek candidate.
enum ElKind : std::int32_t {
    el_kind_lexicon = 0, // at 1.01; the ratio of two numbers at 2.51
    el_kind_ratio = 0,
    el_kind_roman_context = 1,
    el_kind_money = 2,
    el_kind_time = 3,
    el_kind_date = 4,
    el_kind_iso_date = 5,
    el_kind_measure = 6,
    el_kind_fraction = 7,
    el_kind_approx_decimal = 8,
    el_kind_decimal_or_ordinal = 9,
    el_kind_cardinal = 10,
    el_kind_telephone = 11,
    el_kind_electronic = 12,
    el_kind_plain_word = 13,
    el_kind_midnight = 14,
    el_kind_money_alt = 15,
    el_kind_plus_phone_greek = 16,
    el_kind_plus_phone = 17,
    el_kind_division_ordinal = 18,
    el_kind_ratio_fraction = 19,
    // An integer and a fraction split at byte k of the span (after its
    // sign), k from 1 to 16: 100 + k reads the fraction, 1000 + k a ratio.
    el_kind_split_fraction = 100,
    el_kind_split_ratio = 1000,
};
inline constexpr std::size_t el_longest_split = 16;

// No reading runs longer than this many characters; past it a span that
// holds whitespace ends, and one without is offered only as the word as
// written, so that long texts stay linear.
inline constexpr std::size_t el_longest_read_span = 64;

class ElClassifier final : public Tagger {
public:
    // Without the bound and the early stop (the full walk, for comparison),
    // a span is read on to the end of the text wherever it may cross spaces.
    explicit ElClassifier(std::size_t longest_read_span = el_longest_read_span, bool stop_early = true)
        : longest_read_span_(longest_read_span), stop_early_(stop_early)
    {
    }
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    std::size_t longest_read_span_;
    bool stop_early_;
};

// The Greek punctuation set: ASCII punctuation but the backslash, the
// middle dot, the Greek ano teleia and question mark, quotation marks,
// dashes and the ellipsis.
bool el_is_punctuation(char32_t c);

// One-character spans of punctuation, written as themselves.
class ElPunctuationMatcher final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::el
