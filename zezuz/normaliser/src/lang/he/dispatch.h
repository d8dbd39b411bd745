#pragma once
// The Hebrew taggers. Each function tagger reads one written form: it lets
// a span grow from a boundary by its kind's character rule, asks its reader
// at every boundary the span reaches (behind the kind's call gate), and
// proposes every reading without text; render asks the reader again for the
// chosen end and writes the reading the candidate names by its rank. The
// word tagger offers every word as written, the fallback of every span.

#include "language.h"

#include <cstdint>

namespace tavro::normaliser::he {

// In the order of the tagger list: on equal weight an earlier kind wins.
enum class HeKind : std::uint8_t { whitelist, date, time, roman, money, measure, electronic, telephone, serial,
                                  fraction, decimal, ordinal, cardinal };

// No reading is longer than this many characters, addresses included: a
// longer span is never read, which keeps long runs of digit groups, spaces,
// one letter or a dotted name linear.
inline constexpr std::size_t he_longest_span = 64;

class HeFunctionTagger final : public Tagger {
public:
    // Without the bound and the early stops (the full walk, for comparison),
    // a span grows by its kind's rule to the end of the text.
    explicit HeFunctionTagger(HeKind kind, std::size_t longest_span = he_longest_span, bool stop_early = true)
        : kind_(kind), longest_span_(longest_span), stop_early_(stop_early)
    {
    }
    HeKind kind() const { return kind_; }
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    HeKind kind_;
    std::size_t longest_span_;
    bool stop_early_;
};

class HeWordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Whitespace or Hebrew punctuation: where a span may begin after and end before.
bool he_is_boundary(char32_t c);
// The Hebrew punctuation as text, for the span matcher.
std::string_view he_punctuation_text();

} // namespace tavro::normaliser::he
