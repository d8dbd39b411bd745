#pragma once
// The Bulgarian language object: profile 4, a span matcher of single
// punctuation marks and one tagger that grows a span from each position and
// runs its readers wherever the span can end.

#include "language.h"

#include <optional>
#include <string>

namespace tavro::normaliser::bg {

// The one tagger: lexical forms, money, ordinals, cardinals and plain words.
class BgTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// One punctuation mark at a time, weight 1,100,000, rendered as written.
class BgPunctuation final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// A plain word (a name field) or a date of day, month and year.
std::optional<std::string> bg_verbalize_token(const FieldList& fields);

// A span that has crossed whitespace stops growing after this many
// characters, well beyond the longest reading of any reader.
inline constexpr std::size_t bg_longest_spaced_span = 64;

const BgTagger& bg_tagger();
const Language& bg_language();

} // namespace tavro::normaliser::bg
