#pragma once
// The Swedish tagging driver: every reading that starts at one position,
// proposed as bare spans, and the token text of the one reading the
// lattice chose, rebuilt by running only the readers whose codes can match.

#include "lang/common/reading_sink.h"
#include "lang/sv/taggers.h"

namespace tavro::normaliser::sv {

inline constexpr std::int64_t sv_abbreviation_weight = 1010000;
inline constexpr std::int64_t sv_quoted_bonus = 20000;
inline constexpr std::int64_t sv_word_weight = 100000000;
inline constexpr std::int64_t sv_approximation_weight = 1050000;
inline constexpr std::int32_t sv_abbreviation_code = 0;
inline constexpr std::int32_t sv_quoted_cardinal_code = 100;
inline constexpr std::int32_t sv_quoted_decimal_code = 101;
inline constexpr std::int32_t sv_word_code = 1600;
inline constexpr std::int32_t sv_approximation_code = 2000; // added to the inner code

// Offers every reading at pos; `prefix_allowed`: "~" and "±" may stand
// before a reading; `words`: the text from pos to every end before white
// space as a word.
void sv_propose_at(SvText text, std::size_t pos, ReadingSink& sink, bool prefix_allowed, bool words = true);
// The token text of the reading at pos with the request's end, weight and
// rank; none when no reader offers it.
std::optional<std::string> sv_materialize_at(SvText text, std::size_t pos, const SpanCandidate& request,
                                             bool prefix_allowed);

} // namespace tavro::normaliser::sv
