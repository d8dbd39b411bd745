#pragma once
// The English tagger group: the fifteen English taggers in a fixed order,
// run at every position that starts a word, each only where it can match,
// and keeping only spans that end where a word may end.

#include "lang/common/tagger_group.h"

#include <array>

namespace tavro::normaliser::en {

inline constexpr std::size_t group_size = 16;

class EnglishTaggerGroup final : public TaggerGroup {
public:
    explicit EnglishTaggerGroup(const std::array<GroupMember, group_size>& members);
};

} // namespace tavro::normaliser::en
