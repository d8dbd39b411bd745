#pragma once
// The Gujarati language object: one tagger that walks the text from each
// word start and hands every prefix to the readers whose gates are still
// open, the span matcher of weight 2,100,000 over the 28 marks, profile 0,
// and a sentence verbaliser that speaks plain cardinals and words straight
// from their field.

#include "lang/common/span_matcher.h"
#include "language.h"

namespace tavro::normaliser::gu {

// No reading but a plain word is longer than this many characters: the
// walk from a start ends here, so long runs stay linear.
inline constexpr std::size_t longest_reading = 64;

class GujaratiTagger final : public Tagger {
public:
    explicit GujaratiTagger(const SpanMatcher& boundaries) : boundaries_(boundaries) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    const SpanMatcher& boundaries_;
};

const Language& gu_language();
const Tagger& gu_tagger();

} // namespace tavro::normaliser::gu
