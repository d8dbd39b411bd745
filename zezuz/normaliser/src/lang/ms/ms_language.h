#pragma once
// The Malay language object: one tagger that grows spans from word starts
// and reads each span end with the Malay readers, the span matcher of
// weight 1,100,000, profile 2, and the Malay token and sentence verbalisers.

#include "lang/common/span_matcher.h"
#include "language.h"

#include <string>
#include <vector>

namespace tavro::normaliser::ms {

inline constexpr std::int64_t ms_span_matcher_weight = 1100000;
// No reading across whitespace is longer: a span that holds whitespace ends
// there, and a text of digit groups stays linear in its length.
inline constexpr std::size_t ms_longest_spaced_span = 64;
// Nor is any span read that is longer: a longer run without whitespace is
// offered as one plain word, so that a long dotted name is read in linear
// time and still has a path.
inline constexpr std::size_t ms_longest_span = 256;

// Where the run without whitespace that holds the last start ends, so that
// the starts inside a long run find its end once; emptied at position 0.
struct MsRunEnd {
    std::size_t start = 0;
    std::size_t end = 0;
    void clear() { start = end = 0; }
};

// The span text the tagger grows at one start.
struct MsSpanText {
    std::string text;
    void clear() { text.clear(); }
};

class MsTagger final : public Tagger {
public:
    // stops_early: a span stops growing where no reading could hold it
    // (numbers apart by words no reading holds between numbers); proposing
    // without the stop gives the same candidates, only slower.
    explicit MsTagger(const SpanMatcher& matcher, bool stops_early = true)
        : matcher_(matcher), stops_early_(stops_early)
    {
    }
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    const SpanMatcher& matcher_;
    bool stops_early_;
};

const Language& ms_language();
const Tagger& ms_tagger();

} // namespace tavro::normaliser::ms
