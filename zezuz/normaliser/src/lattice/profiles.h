#pragma once
// Segmentation profiles: small state machines over span kinds that say which
// sequences of spans a language's sentences may be cut into.

#include <cstdint>
#include <optional>

namespace tavro::normaliser {

enum class SpanKind : std::uint8_t { token = 0, punctuation = 1, whitespace = 2 };

constexpr int profile_count = 11;
constexpr int max_profile_states = 5;

int profile_state_count(int profile);
// The next state, or none when the span may not follow.
std::optional<std::uint8_t> profile_transition(int profile, int state, SpanKind kind);
bool profile_accepts(int profile, int state, SpanKind kind);
bool profile_final(int profile, int state);

} // namespace tavro::normaliser
