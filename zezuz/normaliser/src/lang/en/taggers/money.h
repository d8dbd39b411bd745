#pragma once
// Prices as money tokens, and price ranges written with a hyphen ($5-$10)
// as three items: the first amount, the word "to" and the second amount.

#include "lang/en/text_scan.h"
#include "language.h"

namespace tavro::normaliser::en {

inline constexpr std::uint8_t money_kind = 3;

class MoneyTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

// A range of two amounts; a chain of further amounts is not read.
class MoneyRangeTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
