#pragma once
// The Vietnamese language object: one composite tagger over sixteen
// readers in fixed order, each behind a cheap gate on the characters at the
// position; the punctuation tagger as its span matcher; the Vietnamese
// verbalisers and the spacing clean-up.

#include "lang/common/tagger_group.h"
#include "language.h"

#include <cstddef>

namespace tavro::normaliser::vi {

// The members by index; a candidate's rank is index × 1000 plus the
// member's own id.
enum class ViMember : std::size_t {
    whitelist, approximate, power, money, range, decimal, date, cardinal,
    ordinal, fraction, time, measure, telephone, electronic, word, roman,
};
inline constexpr std::size_t vi_member_count = 16;

// Whether the gate of a member lets it run at pos (pos < the text's length).
bool vi_member_runs(ViMember member, std::span<const char32_t> chars, std::size_t pos);

// The composite tagger.
const TaggerGroup& vi_composite_tagger();

// The one Vietnamese object, built on first use.
const Language& vi_language();

} // namespace tavro::normaliser::vi
