#pragma once
// The Tagalog language: one tagger that grows a span from each word start,
// runs the class steps at every place the span may end, and writes token
// text whose values already hold Tagalog words; its own sentence
// verbaliser speaks them.

#include "language.h"

namespace tavro::normaliser::tl {

class TagalogTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Tagger& tl_tagger();
const Language& tl_language();

} // namespace tavro::normaliser::tl
