#pragma once
// The Malayalam language: one tagger, the matcher, which grows a word from
// every word start and proposes its readings, and a punctuation matcher for
// runs of marks and markup; sentences go through the shared verbaliser with
// the Malayalam token verbaliser.

#include "language.h"
#include "lang/common/span_matcher.h"

namespace tavro::normaliser::ml {

class MalayalamMatcher final : public Tagger {
public:
    MalayalamMatcher();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    SpanMatcher marks_;
};

// Runs of punctuation, which end at the characters read on their own
// ("~", "§", "¶", "%", "&", "‰"), and markup ("<b>") without them.
class MalayalamPunctuationMatcher final : public Tagger {
public:
    MalayalamPunctuationMatcher();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override;

private:
    SpanMatcher marks_;
};

const MalayalamMatcher& ml_matcher();
const Language& ml_language();

} // namespace tavro::normaliser::ml
