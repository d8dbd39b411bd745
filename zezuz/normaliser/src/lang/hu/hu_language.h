#pragma once
// The Hungarian language object: one tagger running the fifteen Hungarian
// readers at every word start (a leading "~" or "±" read as a word of its
// own before them), the span matcher of weight 2,100,000, profile 0 and the
// Hungarian verbalisers.

#include "language.h"

#include <cstdint>
#include <span>

namespace tavro::normaliser {
class SpanMatcher;
}

namespace tavro::normaliser::hu {

inline constexpr std::int64_t hu_span_matcher_weight = 2100000;
// Ranks at and above this are readings found after a "~" or "±".
inline constexpr std::int32_t prefix_rank = 1000000;
inline constexpr std::int64_t prefix_bonus = 1000000;

// The readers that may start at pos (bit i: reader i), by the character
// there (and the one after a minus sign).
std::uint32_t sub_tagger_mask(std::span<const char32_t> chars, std::size_t pos);

const Tagger& hu_tagger();
const SpanMatcher& hu_span_matcher();
const Language& hu_language();

} // namespace tavro::normaliser::hu
