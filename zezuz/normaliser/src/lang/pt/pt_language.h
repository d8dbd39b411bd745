#pragma once
// The Portuguese language object: twelve taggers in fixed order, each with
// its own path weight and writing finished token text, the span matcher of
// weight 2,100,000, profile 9 and the Portuguese token verbaliser.

#include "lang/common/tagger_group.h"
#include "language.h"

namespace tavro::normaliser {
class SpanMatcher;
}

namespace tavro::normaliser::pt {

inline constexpr std::int64_t pt_whitelist_weight = 1010000;
inline constexpr std::int64_t pt_number_weight = 1100000;
inline constexpr std::int64_t pt_phone_weight = 1110000;
inline constexpr std::int64_t pt_word_weight = 100000000;
inline constexpr std::int64_t pt_span_matcher_weight = 2100000;

// The members, by index (rank band of 1,000 each).
enum class PtMember : std::size_t {
    whitelist, date, time, measure, fraction, decimal, ordinal, cardinal, money, telephone, electronic, word,
};
inline constexpr std::size_t pt_member_count = 13;

// The twelve taggers as one.
const TaggerGroup& pt_tagger();
// The span matcher the lattice and the word tagger share: punctuation,
// the ASCII marks and "[" "]", less every symbol with a spoken name.
const SpanMatcher& pt_span_matcher();

// The one Portuguese object, built on first use.
const Language& pt_language();

} // namespace tavro::normaliser::pt
