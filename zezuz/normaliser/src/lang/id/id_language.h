#pragma once
// The Indonesian language: one tagger that grows a span from every word
// start, over whitespace only after known words and words holding a
// non-letter, and hands every place the span may end to the reading
// dispatcher; the chosen readings are rendered by running it again.

#include "language.h"

#include <cstddef>
#include <memory>

namespace tavro::normaliser::id {

// A span that holds whitespace ends after longest_spaced_span characters,
// any other that holds a mark after longest_span: no reading is longer, and a span
// over a line of digit groups, known words or a dotted name would otherwise
// run to the end of the text and be read again at every place it may end.
// A span of letters and digits alone may end only where its word ends, so
// it grows to that end. A span that has held neither letter nor digit for
// longest_mark_lead characters reads as nothing but a plain word, which the
// span matcher's runs of marks already offer.
struct IdSpanLimits {
    std::size_t longest_spaced_span = 64;
    std::size_t longest_span = 256;
    std::size_t longest_mark_lead = 8;
};

class IdTagger final : public Tagger {
public:
    // The limits are the language's; the checks give larger ones to show
    // that the limits change no reading.
    explicit IdTagger(IdSpanLimits limits = {}) : limits_(limits) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    IdSpanLimits limits_;
};

const Language& id_language();
// The Indonesian language around a tagger with other limits.
std::unique_ptr<const Language> id_language_with(IdSpanLimits limits);
const IdTagger& id_tagger();

} // namespace tavro::normaliser::id
