#pragma once
// The seven French sub-taggers, in the group's order: whitelist (0), date
// (1), cardinal (2), fraction (3), ordinal (4), decimals (5) and word (6).
// The date, cardinal and decimals taggers propose without text and render
// through the per-thread render list; the word tagger renders from the span
// itself; the others write their text at once.

#include "lang/fr/number_words.h"
#include "language.h"

#include <cstdint>

namespace tavro::normaliser::fr {

// Weight of every number reading.
inline constexpr std::int64_t fr_number_weight = 1100000;
// Rank of a number that has only another reading than the standard one.
inline constexpr std::int32_t fr_other_reading_rank = 100;

// A number's rank: 0 for the standard reading, other for another one.
inline std::int32_t fr_reading_rank(FrReadingKind kind, std::int32_t other = fr_other_reading_rank)
{
    return kind == FrReadingKind::other ? other : 0;
}

class FrWhitelistTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class FrDateTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class FrCardinalTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class FrFractionTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class FrOrdinalTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class FrDecimalTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class FrWordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::fr
