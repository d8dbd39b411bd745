#pragma once
// The Indonesian language: one tagger that grows a span from every word
// start, over whitespace only after known words and words holding a
// non-letter, and hands every place the span may end to the reading
// dispatcher; the chosen readings are rendered by running it again.

#include "language.h"

#include <cstddef>

namespace tavro::normaliser::id {

// A span that holds whitespace ends after this many characters, any other
// that holds a mark after id_longest_span: no reading is longer, and a span
// over a line of digit groups, known words or a dotted name would otherwise
// run to the end of the text and be read again at every place it may end.
// A span of letters and digits alone may end only where its word ends, so
// it grows to that end. A span that has held neither letter nor digit for
// id_longest_mark_lead characters reads as nothing but a plain word, which
// the span matcher's runs of marks already offer.
inline constexpr std::size_t id_longest_spaced_span = 64;
inline constexpr std::size_t id_longest_span = 256;
inline constexpr std::size_t id_longest_mark_lead = 8;

class IdTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Language& id_language();
const IdTagger& id_tagger();

} // namespace tavro::normaliser::id
