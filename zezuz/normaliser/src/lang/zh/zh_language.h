#pragma once
// The Chinese language ("zh"): one tagger that runs the readers worth trying
// at each position, and its own sentence verbaliser, which joins the spoken
// tokens without separators.

#include "lang/common/span_matcher.h"
#include "language.h"

namespace tavro::normaliser::zh {

class ZhTagger final : public Tagger {
public:
    ZhTagger();

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

    const CharSet& punctuation() const { return punctuation_; }

private:
    CharSet punctuation_;
};

const Language& zh_language();
// The tagger of the language object.
const ZhTagger& zh_tagger();

} // namespace tavro::normaliser::zh
