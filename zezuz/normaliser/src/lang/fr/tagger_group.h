#pragma once
// The one French tagger: runs the seven French sub-taggers that can start
// at a position's first character, each in its own band of ranks (1,000 ×
// its index), and hands a chosen candidate back to the sub-tagger that
// proposed it.

#include "language.h"

#include <array>

namespace tavro::normaliser::fr {

inline constexpr std::size_t fr_sub_tagger_count = 7;
inline constexpr std::int32_t fr_rank_per_sub_tagger = 1000;
// Plain words weigh this much; their ranks (minus their length) may be
// negative, so the group knows them by their weight.
inline constexpr std::int64_t fr_word_weight = 200000000;
inline constexpr std::size_t fr_word_index = 6;

class FrenchTaggerGroup final : public Tagger {
public:
    explicit FrenchTaggerGroup(std::array<const Tagger*, fr_sub_tagger_count> members) : members_(members) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

    const Tagger& member(std::size_t index) const { return *members_.at(index); }

private:
    std::array<const Tagger*, fr_sub_tagger_count> members_;
};

// The sub-taggers that run at a character, in order.
std::span<const std::size_t> fr_sub_taggers_at(char32_t first);

} // namespace tavro::normaliser::fr
