#pragma once
// The Urdu language: one tagger whose readers propose bare spans labelled
// with their kind and write the token of the span the lattice chose, a
// span matcher of its own, and its token and sentence verbalisers.

#include "lang/common/span_matcher.h"
#include "language.h"

namespace tavro::normaliser::ur {

inline constexpr std::int64_t ur_path_weight = 2'100'000;

class UrduTagger final : public Tagger {
public:
    UrduTagger();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    const CharSet& punctuation() const { return punctuation_.members(); }

private:
    SpanMatcher punctuation_;
};

// Punctuation runs that never join "%", "٪", "‰", "~", "&" or "§" to
// another mark.
class UrduSpanTagger final : public Tagger {
public:
    UrduSpanTagger();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override;

private:
    SpanMatcher matcher_;
};

const UrduTagger& ur_tagger();
const Language& ur_language();

} // namespace tavro::normaliser::ur
