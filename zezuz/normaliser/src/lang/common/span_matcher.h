#pragma once
// The shared proposer of punctuation and markup spans: characters most
// languages pass through as written, offered as plain words (name: "...").

#include "language.h"

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace tavro::normaliser {

// A bitmap for code points below 8,192, a sorted list above.
struct CharSet {
    std::vector<std::uint32_t> list;
    std::array<std::uint64_t, 128> bitmap{};
};

bool char_set_contains(const CharSet& set, char32_t cp);
// The set of the given code points (duplicates allowed).
CharSet char_set_of(std::span<const char32_t> members);

class SpanMatcher final : public Tagger {
public:
    SpanMatcher(CharSet members, std::int64_t weight);

    const CharSet& members() const { return members_; }
    std::int64_t weight() const { return weight_; }

    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
    bool repeats_offers(std::span<const char32_t> chars, std::size_t start, std::size_t pos) const override;

private:
    CharSet members_;
    std::int64_t weight_;
};

// Punctuation, the ASCII list, '[' and ']', except symbols that have a name.
SpanMatcher span_matcher_new(std::int64_t weight);
// The same without the exception.
SpanMatcher span_matcher_new_plain(std::int64_t weight);
// Punctuation, every character of characters, '[' and ']'.
SpanMatcher span_matcher_new_with_table(std::string_view characters, std::int64_t weight);
// The span matcher of weight 1100000 that most languages share.
const SpanMatcher& default_span_matcher();

// Proposes punctuation runs and markup at pos without text (render_special_span
// writes it); a stop character (up to six) can only stand alone. A run of n
// characters offers n ends at each of its positions, so text built while
// proposing would make n³ bytes.
void scan_special_span(const SpanMatcher& matcher, std::span<const char32_t> chars, std::size_t pos,
                       std::span<const char32_t> stop_characters, std::vector<SpanCandidate>& out);
// The token text of a span scan_special_span proposed: its characters as written.
void render_special_span(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);

// A single name field without spaces, read with no-break spaces as spaces.
std::optional<std::string> verbalize_plain_word(const FieldList& fields);

} // namespace tavro::normaliser
