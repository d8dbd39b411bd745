#pragma once
// The Kannada language: one tagger that proposes plain words, integers and
// clock times itself and hands every chunk it grows (over spaces where a
// reading may continue) to four readers: numbers, dates and times, amounts
// and other written forms. A span matcher offers punctuation and markup.

#include "language.h"
#include "lang/common/span_matcher.h"

namespace tavro::normaliser::kn {

class KannadaTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Punctuation runs and markup, without the runs that hold "%", "‰", "~",
// "&", "§" or "¶": those signs are read by the tagger.
class KannadaSpanMatcher final : public Tagger {
public:
    KannadaSpanMatcher();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override;
    const SpanMatcher& matcher() const { return matcher_; }

private:
    SpanMatcher matcher_;
};

// Where a token may end: whitespace, ASCII punctuation but "$", "಄",
// U+00A0 and the span matcher's punctuation.
bool kn_is_boundary(char32_t c);
// A chunk that holds a space grows to at most this many characters.
inline constexpr std::size_t kn_longest_spaced_chunk = 64;

const KannadaTagger& kn_tagger();
const Language& kn_language();

} // namespace tavro::normaliser::kn
