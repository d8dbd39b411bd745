#pragma once
// The Swedish language object: one tagger that runs every Swedish reader
// at a position and routes a chosen reading back by its code, the span
// matcher of weight 2,100,000, profile 0, and the Swedish verbalisers.

#include "language.h"

namespace tavro::normaliser::sv {

inline constexpr std::int64_t sv_span_matcher_weight = 2100000;

class SvTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    // A candidate that already has its text, or that no reader offers
    // again, is left as it is.
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Tagger& sv_tagger();
const Language& sv_language();

} // namespace tavro::normaliser::sv
