#pragma once
// The Spanish language object: one tagger group of twelve readers in fixed
// order, a span matcher of weight 2,100,000 and the Spanish token
// verbaliser. Readings start and end only at Spanish word boundaries.

#include "lang/common/tagger_group.h"
#include "language.h"

#include <span>

namespace tavro::normaliser::es {

inline constexpr std::int64_t es_span_matcher_weight = 2100000;

// Tab, line feed, carriage return, space, ! " ' ( ) , - . : ; < > ? [ \ ]
// ` { }, U+00A0, and beyond ASCII the span matcher's punctuation.
bool es_is_boundary(char32_t c);

// The members, by index (rank band): whitelist 0, time 1, measure 2,
// cardinal 3, fraction 4, date 5, ordinal 6, decimal 7, money 8,
// telephone 9, electronic 10, word 11.
enum class EsMember : std::size_t {
    whitelist, time, measure, cardinal, fraction, date, ordinal, decimal, money, telephone, electronic, word,
};
inline constexpr std::size_t es_member_count = 12;

// The twelve readers as one tagger; a reading that starts after or ends
// before a character that is not a boundary is dropped. Position 0 begins a
// new text, which empties what the readers kept for the last one.
const TaggerGroup& es_tagger();

// The one Spanish object, built on first use.
const Language& es_language();

} // namespace tavro::normaliser::es
