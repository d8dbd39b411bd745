#pragma once
// The Vietnamese span matcher: one punctuation or symbol character offered
// as a plain word, above the taggers' base weight.

#include "language.h"

namespace tavro::normaliser::vi {

inline constexpr std::int64_t vi_punctuation_weight = 2'100'000;

bool vi_is_punctuation(char32_t c);

class ViPunctuationTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

} // namespace tavro::normaliser::vi
