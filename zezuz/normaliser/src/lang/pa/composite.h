#pragma once
// The one Punjabi tagger: at each word start it lets the recognisers its
// gates allow read on, and offers plain words; a chosen candidate gets its
// text from the recogniser that proposed it, read again.

#include "language.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavro::normaliser::pa {

inline constexpr std::int32_t pa_plain_word_code = 13000;
inline constexpr std::int64_t pa_plain_word_weight = 100000000;
inline constexpr std::int64_t pa_gurmukhi_word_weight = 99999900;

// The entries (bit i for entry i, bit 13 for plain words) that may start at
// pos.
std::uint16_t pa_gate_mask(std::span<const char32_t> chars, std::size_t pos);

class PaCompositeTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::pa
