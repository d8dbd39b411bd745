#pragma once
// The Marathi language object: one tagger that grows spans from word starts
// and reads each span end with the Marathi readers, a span matcher of weight
// 2,100,000 over punctuation and 28 ASCII marks, profile 0, and the Marathi
// token and sentence verbalisers.

#include "lang/common/span_matcher.h"
#include "language.h"

#include <string>

namespace tavro::normaliser::mr {

inline constexpr std::int64_t mr_span_matcher_weight = 2100000;
// No reading across whitespace is longer: a span that holds whitespace ends
// there, so a text of digit groups stays linear in its length.
inline constexpr std::size_t mr_longest_spaced_span = 64;
// Nor is a longer span read, and a longer plain word is offered once, whole,
// so that a long dotted name is read in linear time and keeps a path.
inline constexpr std::size_t mr_longest_span = 256;
// The vulgar fractions ("½", "¾" ...) a numeric reading holds at most: the
// tagger reads no numeric span with more.
inline constexpr std::size_t mr_most_vulgar_fractions = 1;

// The span text the tagger grows at one start.
struct MrRest {
    std::string text;
    void clear() { text.clear(); }
};

// Where the plain word that holds the last start ends, so that the starts
// inside a long word find its end once; emptied at position 0.
struct MrWordEnd {
    std::size_t start = 0;
    std::size_t end = 0;
    void clear() { start = end = 0; }
};

class MrTagger final : public Tagger {
public:
    explicit MrTagger(const SpanMatcher& matcher) : matcher_(matcher) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    bool is_punctuation(char32_t c) const { return char_set_contains(matcher_.members(), c); }
    bool is_end_before(std::span<const char32_t> chars, std::size_t e) const;
    void propose_spans(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const;
    void propose_plain_word(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const;

    const SpanMatcher& matcher_;
};

const Language& mr_language();
const Tagger& mr_tagger();

} // namespace tavro::normaliser::mr
