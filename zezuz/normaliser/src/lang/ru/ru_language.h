#pragma once
// The Russian language object: one tagger that runs the whitelist, the
// Roman numerals, the ten class readers behind the span pre-filter and the
// plain words, and routes a chosen candidate back by its class code; the
// span matcher of weight 1,100,000; profile 3 with whitespace weight
// 1,100,000; and the Russian sentence verbaliser.

#include "language.h"

#include <string>
#include <vector>

namespace tavro::normaliser::ru {

inline constexpr std::int64_t ru_whitespace_weight = 1100000;
inline constexpr std::int64_t ru_span_matcher_weight = 1100000;
inline constexpr std::int32_t ru_roman_class = 1000;
inline constexpr std::int32_t ru_class_base = 2000;
inline constexpr std::int32_t ru_plain_word_class = 12000;
inline constexpr std::int64_t ru_all_digits_weight = 950000;
inline constexpr std::size_t ru_longest_spaced_span = 64;

// The scratch the tagger lends itself for one step on each thread: the
// span text it grows and the list it re-runs the whitelist and Roman
// proposers into. A reader that calls back into the tagger meets the
// "already borrowed" fault.
struct RuSpanText {
    std::string text;
    void clear() { text.clear(); }
};
struct RuScratchCandidates {
    std::vector<SpanCandidate> list;
    void clear() { list.clear(); }
};

class RuTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const Tagger& ru_tagger();
const Language& ru_language();

} // namespace tavro::normaliser::ru
