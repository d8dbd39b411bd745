#pragma once
// A language's taggers run as one: the members in a fixed order, each behind
// its gate (the characters it can start with, whether it needs a digit ahead
// in the word), each in its own band of ranks (1,000 × its index), and a
// chosen candidate handed back for rendering to the member whose band its
// rank lies in.

#include "language.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace tavro::normaliser {

// Whether a member may start at a first character.
using FirstCharGate = bool (*)(char32_t);

struct GroupMember {
    const Tagger* tagger = nullptr;
    bool needs_digit = false;          // runs only where an ASCII digit lies ahead in the word
    FirstCharGate starts_with = nullptr; // none: any first character
};

// The taggers as members in their order, none behind a gate.
std::vector<GroupMember> ungated_members(std::span<const Tagger* const> taggers);

inline constexpr std::int32_t rank_per_member = 1000;

struct TaggerGroupRules {
    // Whether anything may start at pos; none: everywhere.
    bool (*may_start)(std::span<const char32_t> chars, std::size_t pos) = nullptr;
    // Whether a member's candidate may end at end (< the text's length);
    // none: anywhere. A candidate past the text is always dropped.
    bool (*may_end)(std::span<const char32_t> chars, std::size_t end) = nullptr;
    // Run at position 0 of every text, before any member.
    void (*on_new_text)() = nullptr;
    // The member that proposed a candidate, where its rank alone cannot tell;
    // none: the rank's band.
    std::optional<std::size_t> (*member_of)(const SpanCandidate& candidate) = nullptr;
    // Whether members read the thread's reading mode (reading_sink.h): then
    // each proposes in propose-only mode and the caller's mode comes back
    // afterwards, also when a member fails.
    bool sets_reading_mode = false;
};

class TaggerGroup : public Tagger {
public:
    explicit TaggerGroup(std::vector<GroupMember> members, TaggerGroupRules rules = {});

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    // A candidate that already has its text is left as it is.
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

    const GroupMember& member(std::size_t index) const { return members_.at(index); }
    std::size_t size() const { return members_.size(); }

private:
    std::vector<GroupMember> members_;
    TaggerGroupRules rules_;
    bool any_needs_digit_ = false;
    // For each ASCII first character, the members whose gate lets it pass.
    std::array<std::uint64_t, 128> ascii_members_{};
};

// For each position and one past the end: whether an ASCII digit lies at or
// after it before the next tab, line feed, carriage return, space or U+00A0.
void compute_digit_ahead(std::span<const char32_t> chars, std::vector<std::uint8_t>& flags);

} // namespace tavro::normaliser
