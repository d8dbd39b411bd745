#pragma once
// The readings that start at one position, each labelled with its kind, and
// the token of a chosen one, written by the reader of its kind.

#include "lang/ur/ur_language.h"

namespace tavro::normaliser::ur {

// Appends the readings that start at pos and end at a word edge.
void ur_generate_candidates(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t pos, bool prefixed,
                            std::vector<SpanCandidate>& out);
// Writes the token of a candidate that starts at start; false when its
// reader does not report it again.
bool ur_render_candidate(const UrduTagger& tagger, std::span<const char32_t> chars, std::size_t start,
                         SpanCandidate& candidate);

} // namespace tavro::normaliser::ur
