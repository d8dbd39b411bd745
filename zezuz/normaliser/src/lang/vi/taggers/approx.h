#pragma once
// A quantity after "~" ("~5 km", "~ 1.000"), read "khoảng" (about) and
// the quantity's own reading: the candidates of the money, measure,
// decimal, fraction and cardinal taggers after the tilde, each again as a
// span that covers the tilde, 50,000 cheaper.

#include "language.h"

namespace tavro::normaliser::vi {

class ViApproxTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
