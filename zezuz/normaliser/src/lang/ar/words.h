#pragma once
// The whitelist (abbreviations and signs spoken as words) and the plain-word
// reader that covers any other stretch of text, so that every sentence has a
// reading.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

void ar_whitelist_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                          std::vector<SpanCandidate>& out);
void ar_whitelist_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule whitelist_module{ar_whitelist_propose, ar_whitelist_render};

// The plain-word reader, the one tagger without a sign modifier.
class ArWordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::ar
