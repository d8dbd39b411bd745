#pragma once
// The Chinese tagger search: eleven readers, chosen by a mode number, each
// reporting its readings at one start position to a ZhCandidateSink. The
// same reader runs to propose (bare spans) and to render (the text of the
// chosen reading only).

#include "lang/common/span_matcher.h"
#include "lang/zh/taggers/sink.h"

#include <cstdint>

namespace tavro::normaliser::zh {

enum ZhMode : int {
    mode_date = 0,
    mode_fraction = 1,
    mode_money = 2,
    mode_measure = 3,
    mode_time = 4,
    mode_whitelist = 5,
    mode_cardinal = 6,
    mode_decimal = 7,
    mode_ordinal = 8,
    mode_punctuation = 9,
    mode_single = 10,
};
inline constexpr int zh_mode_count = 11;
inline constexpr std::int32_t zh_hyphen_rank = 1000000;

// The mode of a candidate's rank.
inline int zh_mode_of(std::int32_t rank) { return (rank % zh_hyphen_rank) / 1000; }

// Runs the reader of one mode at the sink's start.
void zh_tagger_search(const CharSet& punctuation, int mode, ZhCandidateSink& sink);

// The readers, one per mode.
void zh_read_dates(ZhCandidateSink& sink);
void zh_read_fractions(ZhCandidateSink& sink);
void zh_read_money(ZhCandidateSink& sink);
void zh_read_measures(ZhCandidateSink& sink);
void zh_read_times(ZhCandidateSink& sink);
void zh_read_whitelist(ZhCandidateSink& sink);
void zh_read_cardinals(ZhCandidateSink& sink);
void zh_read_decimals(ZhCandidateSink& sink);
void zh_read_ordinals(ZhCandidateSink& sink);
// Whether a character belongs to a punctuation run.
bool zh_is_punctuation(const CharSet& punctuation, char32_t c);
void zh_read_punctuation(const CharSet& punctuation, ZhCandidateSink& sink);
void zh_read_single(ZhCandidateSink& sink);

} // namespace tavro::normaliser::zh
