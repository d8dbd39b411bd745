#pragma once
// The Slovak language object: one tagger that offers every span from a
// word start to the class cascade and writes the chosen candidates again
// from their class lists, the span matcher of weight 1,100,000, profile 2,
// and the shared sentence verbaliser over the basic token verbaliser.

#include "lang/common/span_matcher.h"
#include "lang/sk/cascade.h"
#include "language.h"

#include <string>
#include <vector>

namespace tavro::normaliser::sk {

inline constexpr std::int64_t sk_span_matcher_weight = 1100000;
// No reading across whitespace is longer: a span that holds whitespace
// ends there, and a text of digit groups stays linear in its length.
inline constexpr std::size_t sk_longest_spaced_span = 64;
// No reader reads more groups of digits apart by "-" than a telephone
// number's ten digits (ending in a digit): the others read one number, a
// range of two or a date's years. A span of more, ending in a digit or "-",
// is a plain word.
inline constexpr std::size_t sk_most_dashed_groups_read = 10;
// No reader but an address's reads a span of ASCII letters, digits, full
// stops and brackets longer, its last letters aside: the longest readings,
// measures after "okolo" with a decimal or grouped number of up to fifteen
// characters, a scale word and a unit, are at most half as long.
inline constexpr std::size_t sk_longest_marked_reading = 64;
// No reader reads a longer span of ASCII digits and ":" alone with a ":":
// the longest readings are a clock time with seconds ("23:59:59") and a
// pair of twelve-digit numbers apart by ":". A longer one is a plain word.
inline constexpr std::size_t sk_longest_colon_reading = 25;
// No reader but an address's reads more groups of ASCII digits in a span
// without whitespace or a comma than an international telephone number's
// fifteen digits: the others read a number, a range or pair of two, a
// date, a time or a range of times, a measure or an amount of money or a
// range of them. A list of numbers apart by commas holds any number.
inline constexpr std::size_t sk_most_digit_groups_read = 15;

// The candidates proposed for the text being tagged, for the writer to find
// each one's class and place again; emptied at position 0.
struct SkCandidateCache {
    std::vector<CacheEntry> entries;
    void clear() { entries.clear(); }
};
// The span text the tagger grows at one start.
struct SkSpanText {
    std::string text;
    void clear() { text.clear(); }
};

class SkTagger final : public Tagger {
public:
    explicit SkTagger(const SpanMatcher& matcher) : matcher_(matcher) {}
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;

private:
    const SpanMatcher& matcher_;
};

const Language& sk_language();
const Tagger& sk_tagger();

} // namespace tavro::normaliser::sk
