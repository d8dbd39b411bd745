#pragma once
// The Czech language: one tagger that grows a token from each word start,
// tries the Czech readings at every boundary and proposes each with a
// weight and a class; cheap common candidates are proposed without text
// and rendered only when chosen.

#include "language.h"

namespace tavro::normaliser::cs {

class CsTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Whether c can end a Czech token.
bool cs_is_boundary(char32_t c);

const CsTagger& cs_tagger();
const Language& cs_language();

} // namespace tavro::normaliser::cs
