#pragma once
// The one Norwegian tagger: it grows spans from every word start, runs the
// readers at each span end in tiers of cost, and delivers every reading
// already spoken as one name field (or an ISO date as a date field). The
// readings that are cheap to find but dear to spell are proposed without
// text and spelled by render only when the lattice chooses them.

#include "lang/common/mark_run.h"
#include "lang/common/span_matcher.h"
#include "lang/nb/money.h"
#include "lang/nb/span.h"
#include "language.h"

namespace tavro::normaliser::nb {

inline constexpr std::int64_t nb_span_matcher_weight = 1100000;
// What "~" or "±" in front of a reading adds to its weight.
inline constexpr std::int64_t nb_approximate_weight = 1050000;

class NbTagger final : public Tagger {
public:
    NbTagger();

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    // The readings of "~" or "±" and the reading after it.
    void propose_approximate(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const;
    // The as-written readings of a span grown past the longest read span,
    // from its end at `end` on; no bracketed reading takes the span.
    void propose_as_written_beyond(std::span<const char32_t> chars, std::size_t end, const SpanFeatures& features,
                                   MarkRun& marks, std::vector<SpanCandidate>& out) const;

    SpanMatcher matcher_; // its punctuation set marks codes and word breaks
    const NbMoneyChars& money_chars_;
};

} // namespace tavro::normaliser::nb
