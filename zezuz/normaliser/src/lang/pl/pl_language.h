#pragma once
// The Polish language object: profile 2, one tagger group of the fourteen
// Polish taggers in fixed order (each its band of ranks, 1,000 × its
// index), the span matcher of weight 1,100,000 over the Polish punctuation
// list, and the shared sentence verbaliser over basic_verbalize_token
// (plain words, and day-month-year dates).

#include "lang/common/tagger_group.h"
#include "language.h"

namespace tavro::normaliser::pl {

// The members, by index.
enum class PlMember : std::size_t {
    abbreviation, context, date, time, money, measure, fraction, decimal_percent, ordinal_suffix, number,
    electronic, telephone, serial, word,
};
inline constexpr std::size_t pl_member_count = 14;

const TaggerGroup& pl_tagger();
const Language& pl_language();

} // namespace tavro::normaliser::pl
