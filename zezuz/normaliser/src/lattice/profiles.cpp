/*
 * Answers, from one constant table of small state machines, whether a span of some kind may follow
 * in a given state and whether a sentence may stop there. profile_accepts asks profile_transition,
 * so the two can't disagree. An unknown profile number throws std::out_of_range through at(),
 * while a state out of range is just refused.
 */
#include "lattice/profiles.h"

#include <array>

namespace tavro::normaliser {
namespace {

constexpr std::int8_t no = -1;

struct Profile {
    int states;
    std::uint8_t finals; // bit s: state s may end a sentence
    // [state][token, punctuation, whitespace]
    std::array<std::array<std::int8_t, 3>, max_profile_states> next;
};

// Column order must match the SpanKind values. In the second profile, state 0 goes to 1 on
// punctuation, 1 refuses whitespace, and 0b1100 lets states 2 and 3 end a sentence.
constexpr std::array<Profile, profile_count> profiles{{
    {2, 0b11, {{{1, 0, 0}, {no, 0, 0}}}},
    {4, 0b1100, {{{2, 1, 0}, {2, 1, no}, {2, 2, 3}, {2, 1, 3}}}},
    {4, 0b1100, {{{2, 1, 0}, {2, 1, no}, {no, 2, 3}, {2, 1, 3}}}},
    {4, 0b1100, {{{2, 1, 0}, {2, 1, no}, {no, 2, 3}, {2, 1, 3}}}},
    {5, 0b1110, {{{2, 1, 0}, {2, 4, 3}, {no, 2, 3}, {2, 1, 3}, {2, 4, no}}}},
    {4, 0b1110, {{{2, 1, 0}, {2, 1, 3}, {no, 2, 3}, {2, 1, 3}}}},
    {1, 0b1, {{{0, 0, 0}}}},
    {3, 0b110, {{{1, no, 0}, {1, no, 2}, {1, no, 2}}}},
    {3, 0b110, {{{1, no, 0}, {1, no, 2}, {1, no, 2}}}},
    {5, 0b11110, {{{1, 3, 0}, {no, no, 2}, {1, no, no}, {no, no, 4}, {no, no, 4}}}},
    {1, 0b1, {{{0, no, no}}}},
}};

} // namespace

int profile_state_count(int profile)
{
    return profiles.at(profile).states;
}

std::optional<std::uint8_t> profile_transition(int profile, int state, SpanKind kind)
{
    const Profile& p = profiles.at(profile);
    // Rows a profile leaves out are zero-filled and would read as a move to state 0, so p.states
    // has to bound the lookup.
    if (state < 0 || state >= p.states)
        return std::nullopt;
    const std::int8_t next = p.next[state][static_cast<int>(kind)];
    if (next == no)
        return std::nullopt;
    return static_cast<std::uint8_t>(next);
}

bool profile_accepts(int profile, int state, SpanKind kind)
{
    return profile_transition(profile, state, kind).has_value();
}

bool profile_final(int profile, int state)
{
    const Profile& p = profiles.at(profile);
    return state >= 0 && state < p.states && ((p.finals >> state) & 1);
}

} // namespace tavro::normaliser
