#pragma once
// The fallback of the English tagger group: plain name tokens for the pieces
// of a word no other tagger claims, so the lattice always has a path, and
// bracketed pronunciations ([HH AH0 L OW1], [ˈhɛloʊ]) kept as one token.

#include "language.h"

namespace tavro::normaliser::en {

inline constexpr std::int64_t word_base_weight = 100000000;

class WordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
