#pragma once
// Abbreviations, titles and symbols read as words ("TS.", "v.v.", "&"),
// slightly cheaper than the other readings of the same characters.

#include "language.h"

namespace tavro::normaliser::vi {

class ViWhitelistTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
