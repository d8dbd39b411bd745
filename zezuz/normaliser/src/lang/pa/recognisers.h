#pragma once
// The recognisers of the composite tagger's thirteen entries: each reads on
// from a start one character at a time, stops for good where its kind can
// no longer read on, and at each token boundary reports the reading of
// the text read so far, through the reading sink: bare when proposing, with
// its token text when the lattice chose it.

#include "lang/common/reading_sink.h"
#include "lang/pa/graph_utils.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::pa {

inline constexpr std::size_t pa_entry_count = 13;
// No reading is longer: a text a recogniser reads past this is read no
// further, so that runs of number characters stay linear. Addresses and
// ranges of amounts may run longer than numbers, dates, times and codes.
inline constexpr std::size_t pa_longest_reading = 64;
inline constexpr std::size_t pa_longest_short_reading = 32;
std::size_t pa_longest_reading_of(std::size_t entry);

struct PaPass {
    std::span<const char32_t> chars;
    std::size_t pos;
    PaBoundaryMemo& memo;
    std::string& text; // the characters read so far, UTF-8
    ReadingSink& sink;
    // The candidates this pass proposed so far, from first on; none when a
    // chosen candidate is read again.
    const std::vector<SpanCandidate>* proposed = nullptr;
    std::size_t first = 0;
};

std::int64_t pa_entry_weight(std::size_t entry);
inline std::int32_t pa_entry_code(std::size_t entry)
{
    return static_cast<std::int32_t>(1001 * entry);
}
// Runs the recogniser of one entry from the pass's start.
void pa_run_recogniser(std::size_t entry, PaPass& pass);

const std::u32string& pa_ordinal_suffix_chars();
const std::u32string& pa_abbreviation_first_chars();
const std::u32string& pa_currency_first_chars();
const std::u32string& pa_unit_last_chars();

} // namespace tavro::normaliser::pa
