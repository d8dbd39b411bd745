#pragma once
// The Romanian language object: one tagger that proposes bare spans with a
// weight and a rank (class × 10,000 + the reading's number) and writes the
// chosen one's words into a name token (a date token for ISO dates), its
// punctuation span matcher, profile 4 and the basic token verbaliser.

#include "language.h"

#include <cstddef>

namespace tavro::normaliser::ro {

// No reading across whitespace is longer: a span that holds whitespace
// ends there, and a text of digit groups stays linear in its length. A
// span of symbols alone (no letter, digit or whitespace) ends there too.
inline constexpr std::size_t ro_longest_spaced_span = 64;

class RoTagger final : public Tagger {
public:
    // stop_early: end a span's walk where no reader can read a longer span
    // (the same candidates; a test compares it with the full walk).
    explicit RoTagger(bool stop_early = true) : stop_early_(stop_early) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    bool stop_early_;
};

const Language& ro_language();
const Tagger& ro_tagger();

} // namespace tavro::normaliser::ro
