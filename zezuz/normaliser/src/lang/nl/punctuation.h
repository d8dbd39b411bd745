#pragma once
// The Dutch span matcher: one punctuation mark at a time, spoken as
// written. Marks between spaces are left to the Dutch tagger, which reads
// a whole whitespace-separated stretch.

#include "language.h"

namespace tavro::normaliser::nl {

inline constexpr std::int64_t nl_punctuation_weight = 1100000;

class NlPunctuationTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Whether the character is one of the 41 marks the matcher tags.
bool nl_is_punctuation_mark(char32_t c);

} // namespace tavro::normaliser::nl
