#pragma once
// The whitelist (abbreviations and signs spoken as words) and the plain-word
// reader that covers any other stretch of text, so that every sentence has a
// reading.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

extern const ArModule whitelist_module;

// The plain-word reader, the one tagger without a sign modifier.
class ArWordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::ar
