#pragma once
// The Tamil language object: the tagger, the chunk tagger that covers
// what nothing else reads, the span matcher and the token verbaliser.

#include "language.h"

#include <optional>
#include <span>

namespace tavro::normaliser::ta {

class Offer;

class TamilTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class TamilChunkTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Language& ta_language();
const Tagger& ta_tagger();

bool ta_may_start_span(std::span<const char32_t> chars, std::size_t pos);
// Runs the tagger's rules at pos; with a wanted end, only at that end.
void ta_propose_at(std::span<const char32_t> chars, std::size_t pos, Offer& offer,
                   std::optional<std::size_t> wanted_end);

} // namespace tavro::normaliser::ta
