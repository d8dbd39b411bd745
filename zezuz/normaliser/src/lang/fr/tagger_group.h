#pragma once
// The one French tagger: the seven French sub-taggers as one group, each
// run only at the first characters it can start with.

#include "lang/common/tagger_group.h"

#include <array>

namespace tavro::normaliser::fr {

inline constexpr std::size_t fr_sub_tagger_count = 7;
// Plain words weigh this much; their ranks (minus their length) may be
// negative, so the group knows them by their weight.
inline constexpr std::int64_t fr_word_weight = 200000000;
inline constexpr std::size_t fr_word_index = 6;

class FrenchTaggerGroup final : public TaggerGroup {
public:
    explicit FrenchTaggerGroup(const std::array<const Tagger*, fr_sub_tagger_count>& members);
};

} // namespace tavro::normaliser::fr
