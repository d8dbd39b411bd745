#pragma once
// The Finnish tagger: cuts the spans that start at a position, proposes a
// candidate for each way a span may be read, and writes the token text of
// the cheap kinds (plain and whitelist words, clock times, ratios,
// measures, plain numbers) only for the candidates the lattice chooses.

#include "language.h"

#include <cstdint>

namespace tavro::normaliser::fi {

inline constexpr std::int64_t fi_whitelist_weight = 1010000;
inline constexpr std::int64_t fi_clock_weight = 1050000;
inline constexpr std::int64_t fi_midnight_weight = 950000;
inline constexpr std::int64_t fi_measure_weight = 1100000;
inline constexpr std::int64_t fi_zero_led_weight = 1220000;
inline constexpr std::int64_t fi_plain_word_weight = 100000000;

// A span that has crossed whitespace is cut after this many characters and
// any other span after fi_longest_span: no reading is longer, and a span
// led by a currency word, a sign or a dash would otherwise grow to the end
// of the text, read again at every boundary.
inline constexpr std::size_t fi_longest_spaced_span = 64;
inline constexpr std::size_t fi_longest_span = 256;

// Digits apart by whitespace read as a grouped number (four groups at most)
// or a telephone number (six pieces at most): a seventh piece starts no
// reading, so a span of digits stops before it.
inline constexpr std::size_t fi_most_digit_pieces = 6;

class FiTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::fi
