/*
 * Works in two steps: propose lists possible ends with weights and empty text, and render fills in
 * the text of one candidate.
 */
#pragma once
// Whole numbers (12, -5, 1,234, 12345) as cardinal token text.

#include "language.h"

namespace tavro::normaliser::en {

class CardinalTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
