#pragma once
// The fourteen Polish taggers, in the order the language runs them. None
// holds state: the span's text and the end memo are the thread's
// (frame.h), the tables are shared. Taggers that propose candidates with
// an empty text write it in render, for the candidates the lattice keeps,
// from the span and the candidate's code.

#include "language.h"

namespace tavro::normaliser::pl {

inline constexpr std::int64_t pl_abbreviation_weight = 1010000;
inline constexpr std::int64_t pl_context_weight = 1040000;
inline constexpr std::int64_t pl_date_weight = 1060000;
inline constexpr std::int64_t pl_time_weight = 1070000;
inline constexpr std::int64_t pl_money_weight = 1080000;
inline constexpr std::int64_t pl_money_threshold = 880000;
inline constexpr std::int64_t pl_measure_weight = 1090000;
inline constexpr std::int64_t pl_fraction_weight = 1090000;
inline constexpr std::int64_t pl_number_weight = 1100000;
inline constexpr std::int64_t pl_electronic_weight = 1110000;
inline constexpr std::int64_t pl_telephone_weight = 1110000;
inline constexpr std::int64_t pl_special_serial_weight = 1500000;
inline constexpr std::int64_t pl_word_weight = 100000000;
inline constexpr std::int64_t pl_span_matcher_weight = 1100000;

// The bound of every numeric tagger's scan: no reading of theirs is longer.
inline constexpr std::size_t pl_longest_numeric_span = 64;

class PlAbbreviationTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlContextTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlDateTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlTimeTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class PlMoneyTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class PlMeasureTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class PlFractionTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlDecimalPercentTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlOrdinalSuffixTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlNumberTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class PlElectronicTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

class PlTelephoneTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class PlSerialTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

class PlFallbackWordTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::pl
