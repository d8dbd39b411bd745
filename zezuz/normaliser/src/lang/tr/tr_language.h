#pragma once
// The Turkish language object: one tagger that runs twelve classes through
// the span scanner and the plain-word class, a punctuation matcher of cost
// 1,100,000, profile 2, and the shared sentence verbaliser over the basic
// token verbaliser. A candidate's rank is its class × 1,000 + its reading
// number; render takes the rank back to the reading number.

#include "language.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tavro::normaliser::tr {

// No reading across whitespace is longer: a span that holds whitespace
// ends there, and a text of digit groups stays linear in its length.
inline constexpr std::size_t tr_longest_spaced_span = 64;
// Nor is any reading longer than this at all.
inline constexpr std::size_t tr_longest_span = 128;
// A plain word offers every boundary up to here, then only its whole run.
inline constexpr std::size_t tr_longest_plain_piece = 64;

inline constexpr std::int64_t tr_punctuation_cost = 1100000;

// A candidate whose reading number does not fit in its rank (1,000 or more
// readings of one span), for render to find its class and reading.
struct TrWeightLogEntry {
    std::size_t pos;
    std::uint32_t end;
    std::int64_t cost;
    unsigned class_index;
    std::int32_t final_rank;
    std::int32_t own_rank;
};

// The cheapest candidate proposed so far for one end, and where from.
struct BestCost {
    std::size_t start;
    std::int64_t cost;
};

// The tagger's scratch for the text being tagged, kept per thread and
// emptied at position 0.
struct TrTaggerScratch {
    std::vector<std::uint8_t> boundary_marks; // 1 where the code point is no letter or digit, and at the end
    std::vector<std::uint8_t> letter_marks;   // 1 where the code point is a letter
    std::vector<std::uint32_t> run_ends;      // the next whitespace (or the end) from each position
    std::vector<std::uint32_t> number_ends;   // the next character that is no digit, space or sign
    std::vector<std::uint32_t> next_digits;   // the next ASCII digit (or the end) from each position
    std::vector<BestCost> best_costs;         // by end
    std::vector<TrWeightLogEntry> weight_log;
    std::string utf8;                         // the text as UTF-8
    std::vector<std::uint32_t> byte_offsets;  // of each code point in utf8, and of the end
    std::vector<std::int64_t> extra_costs;    // of the telephone readings of one span
    void clear()
    {
        boundary_marks.clear();
        letter_marks.clear();
        run_ends.clear();
        number_ends.clear();
        next_digits.clear();
        best_costs.clear();
        weight_log.clear();
        utf8.clear();
        byte_offsets.clear();
        extra_costs.clear();
    }
};

class TrTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

// Appends the candidates of one class (0 to 11) that begin at pos.
void tr_propose_class(unsigned class_index, std::span<const char32_t> chars, std::size_t pos,
                      std::vector<SpanCandidate>& out, TrTaggerScratch& scratch);

bool tr_is_letter(char32_t c);

const Language& tr_language();
const Tagger& tr_tagger();

} // namespace tavro::normaliser::tr
