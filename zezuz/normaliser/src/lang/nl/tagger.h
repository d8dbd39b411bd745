#pragma once
// The one Dutch tagger. At a word start it proposes a plain letter word
// directly; otherwise it grows spans over the text (a span that starts
// with a digit or sign runs on over spaces while the next word may still
// be a unit, currency or date word; one that starts with a letter only
// after a lead word such as "Willem" or "Hoofdstuk") and reads each
// complete span. Every candidate is proposed without text; render runs the
// same scan again up to the chosen end and writes the reading reported
// with the chosen weight and rank.

#include "language.h"

namespace tavro::normaliser::nl {

// A span stops growing after this many characters or whitespace runs: no
// reading is longer, and a text of digit groups would otherwise be read
// once for every pair of its positions. A longer word without whitespace
// is proposed whole, as written.
inline constexpr std::size_t most_span_characters = 64;
inline constexpr std::size_t most_span_spaces = 8;

class NlTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::nl
