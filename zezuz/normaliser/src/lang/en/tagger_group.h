#pragma once
// The English tagger group: the fifteen English taggers in a fixed order,
// run at every position that starts a word, each only where it can match.

#include "language.h"

#include <array>
#include <cstdint>

namespace tavro::normaliser::en {

struct GroupMember {
    const Tagger* tagger;
    bool needs_digit; // runs only where a digit lies ahead in the word
};

inline constexpr std::size_t group_size = 15;
inline constexpr std::int32_t rank_per_member = 1000;


class EnglishTaggerGroup final : public Tagger {
public:
    explicit EnglishTaggerGroup(std::array<GroupMember, group_size> members) : members_(members) {}

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

    const GroupMember& member(std::size_t index) const { return members_.at(index); }

private:
    std::array<GroupMember, group_size> members_;
};

} // namespace tavro::normaliser::en
