#pragma once
// The body of the Telugu tagger's propose: every end of a span from one
// start, the class readers that can read it, and the plain-word fall-backs.

#include "lang/common/span_matcher.h"
#include "language.h"

namespace tavro::normaliser::te {

// The longest span (code points) with whitespace inside that a class reader
// is asked about, and the longest plain-word name offered; a longer word is
// read whole, from its start only.
inline constexpr std::size_t longest_read_span = 64;

void propose_spans(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t pos,
                   std::vector<SpanCandidate>& out);

} // namespace tavro::normaliser::te
