#pragma once
// The one Bengali tagger: at each word start it finds the ends a span may
// have, asks the readers that can read it, and offers plain words.

#include "lang/common/span_matcher.h"
#include "language.h"

#include <cstdint>
#include <vector>

namespace tavro::normaliser::bn {

// Punctuation the span matcher offers and the tagger treats as a word end.
inline constexpr std::string_view bn_punctuation = "!#%&'()*+,-./:;<=>?@^_`{|}~\"";
inline constexpr std::int64_t bn_span_matcher_weight = 2100000;
// The longest span a reader is asked about: no number, time or whitelist
// form is longer. A plain word longer than this ends only where its run of
// characters ends.
inline constexpr std::size_t bn_longest_read_span = 64;

// For each position of a text: Bengali letters and characters other than
// punctuation before it, where the run of word characters from it stops, and
// the last word end at or before it.
struct WordRuns {
    std::vector<std::uint32_t> letters;
    std::vector<std::uint32_t> others;
    std::vector<std::uint32_t> stop_from;
    std::vector<std::uint32_t> last_end_before;
    void clear() { letters.clear(); }
};

class BnTagger final : public Tagger {
public:
    BnTagger();
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    void propose_words(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const;
    bool is_boundary(std::span<const char32_t> chars, std::size_t end) const;
    const WordRuns& word_runs(std::span<const char32_t> chars, std::size_t pos) const;

    SpanMatcher punctuation_;
};

} // namespace tavro::normaliser::bn
