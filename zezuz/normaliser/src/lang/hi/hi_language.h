#pragma once
// The Hindi language object: one tagger that grows spans from each word
// start and hands each to the readers that can still read it, the span
// matcher of weight 2,100,000 (spans of two or more characters holding "%"
// left out), profile 0, the shared sentence verbaliser over the Hindi token
// verbaliser, and the Hindi finishing pass.

#include "lang/common/span_matcher.h"
#include "language.h"
#include "tables/derived_char_sets.h"

namespace tavro::normaliser::hi {

// No reading holds more whitespace than this many characters of text: a
// span that holds whitespace ends here, so digit groups stay linear.
inline constexpr std::size_t longest_spaced_span = 64;
// No reading but a plain word is longer than this without whitespace.
inline constexpr std::size_t longest_reading = 64;

class HindiTagger final : public Tagger {
public:
    explicit HindiTagger(const SpanMatcher& boundaries) : boundaries_(boundaries) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    const SpanMatcher& boundaries_;
};

class HindiSpanMatcher final : public Tagger {
public:
    HindiSpanMatcher() : matcher_(span_matcher_new_plain(2100000)) {}
    const SpanMatcher& matcher() const { return matcher_; }
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override;

private:
    SpanMatcher matcher_;
};

const Language& hi_language();
const Tagger& hi_tagger();

// The Hindi lists the derived character sets are made from.
HindiWordEndSources hi_word_end_sources();
HindiFractionOrdinalSources hi_fraction_ordinal_sources();

} // namespace tavro::normaliser::hi
