#pragma once
// The Telugu language object and its one tagger.

#include "lang/common/span_matcher.h"
#include "language.h"

namespace tavro::normaliser::te {

// Proposes the spans of every class at word starts and writes the token text
// of the chosen ones by reading them again.
class TeluguTagger final : public Tagger {
public:
    TeluguTagger();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    SpanMatcher punctuation_; // only its character set: the word boundaries
};

const Language& te_language();
const Tagger& te_tagger();

} // namespace tavro::normaliser::te
