#pragma once
// The Ukrainian language object: one tagger that reads plain words, plain
// integers, clock times and an integer before a currency or a unit itself
// and hands every other span to the span analyser; the span matcher of
// weight 1,100,000; profile 2; and the shared token verbaliser, as every
// reading travels as one plain word.

#include "language.h"

#include <cstddef>
#include <cstdint>

namespace tavro::normaliser::uk {

inline constexpr std::int64_t uk_span_matcher_weight = 1100000;
inline constexpr std::int32_t uk_clock_kind = 5000;
inline constexpr std::int32_t uk_money_kind = 6000;
inline constexpr std::int32_t uk_measure_kind = 7000;
inline constexpr std::int32_t uk_integer_kind = 11000;
inline constexpr std::int32_t uk_as_written_kind = 12000;
inline constexpr std::int64_t uk_as_written_weight = 100000000;
// A span that holds whitespace stops at this many characters; no reading
// across whitespace is nearly as long.
inline constexpr std::size_t uk_longest_spaced_span = 64;
// The most whitespace a reading that starts with a letter holds
// ("близько 1 000 000 000 000 т").
inline constexpr std::size_t uk_most_spaces_after_letter = 6;
// The most spaces a reading without digits holds ("~ R & D"), and one led
// by a Roman numeral ("III ст. до н. е.").
inline constexpr std::size_t uk_most_spaces_without_digits = 3;
inline constexpr std::size_t uk_most_spaces_after_roman = 4;

class UkTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Tagger& uk_tagger();
const Language& uk_language();

} // namespace tavro::normaliser::uk
