#pragma once
// Where the tagger offers the text as a word. A token cannot follow a
// token, so a word from pos follows a mark or white space. Where marks
// alone lead back from pos to a position p of the same run of characters
// without white space that a word may start at, the word from p to the
// same end costs less by those marks' spans and is relaxed first: the word
// from pos takes no cell. So a word starts only at a run's first
// character, or past a reading that reaches into the run across white
// space; a paragraph of marks offers n words, where it offered n²/2.

#include "language.h"

#include <cstddef>
#include <cstdint>
#include <set>
#include <span>
#include <vector>

namespace tavro::normaliser::sv {

// Kept for the text being tagged, as the lattice asks it position after
// position; asked out of order, every position offers words again.
struct SvWordStarts {
    const char32_t* text = nullptr;
    std::size_t size = 0;
    std::size_t last = 0; // the last position asked
    bool in_order = false;
    std::size_t run_start = 0; // of the run without white space last asked in
    std::size_t run_end = 0;
    std::set<std::uint32_t> crossing_ends; // of readings that hold white space

    void clear() { *this = SvWordStarts{}; }
    // Whether words start at pos; asked once for each position.
    bool words_from(std::span<const char32_t> chars, std::size_t pos);
    // Keeps the ends of the readings offered at pos that hold white space.
    void offered(std::size_t pos, std::span<const SpanCandidate> readings);
};

} // namespace tavro::normaliser::sv
