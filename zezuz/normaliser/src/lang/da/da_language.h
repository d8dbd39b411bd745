#pragma once
// The Danish language: one tagger that proposes spans with a weight and a
// class and no text, and renders the chosen ones from their class and
// weight; the shared sentence verbaliser reads its plain-word tokens.

#include "language.h"

namespace tavro::normaliser::da {

class DanishTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const DanishTagger& da_tagger();
const Language& da_language();

} // namespace tavro::normaliser::da
