#pragma once
// The Georgian language: one tagger that grows spans word by word from
// every word start and reads them (numbers, clock times, abbreviations,
// numerals after chapter words and rulers' names, unknown words), and a
// span matcher for single punctuation characters.

#include "language.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ka {

class GeorgianTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// One punctuation character as written.
class GeorgianSpanMatcher final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// The longest span, in characters, that may hold whitespace, and the most
// words it may hold: no reading takes more words than a grouped number
// after a lead word or an approximation sign.
inline constexpr std::size_t ka_longest_spaced_span = 64;
inline constexpr std::size_t ka_most_span_words = 8;

bool ka_is_punctuation(char32_t c);
const GeorgianTagger& ka_tagger();
const Language& ka_language();

} // namespace tavro::normaliser::ka
