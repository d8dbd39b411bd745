#pragma once
// Written fractions (3/4, 1 / 2, 1/4th), vulgar fraction signs (½) and mixed
// numbers (3 1/2, 3½) as fraction token text. The reader is shared with the
// measure tagger.

#include "lang/en/tagging_state.h"
#include "lang/en/text_scan.h"
#include "text/word_table.h"
#include "language.h"

#include <tuple>

namespace tavro::normaliser::en {

struct FractionMatch {
    bool vulgar = false;
    std::uint16_t row = 0; // the sign's row of the vulgar fraction table
    std::uint32_t integer_start = 0, integer_end = 0;
    // Into the sentence, or into the row's written fraction for a sign.
    std::uint32_t numerator_start = 0, numerator_end = 0, denominator_start = 0, denominator_end = 0;

    template <class Self>
    static auto members(Self& m)
    {
        return std::tie(m.vulgar, m.row, m.integer_start, m.integer_end, m.numerator_start, m.numerator_end,
                        m.denominator_start, m.denominator_end);
    }
    void pack(std::uint32_t* values) const;
    static FractionMatch unpack(const std::uint32_t* values);
    static constexpr std::size_t packed_size = 8;
};

const WordTable& en_vulgar_fraction_table();

// Adds every fraction reading that starts at start, one per end, cost 0.
void en_match_fractions(Chars chars, std::size_t start, BestPerEnd<FractionMatch>& out);
void en_write_fraction_fields(Chars chars, const FractionMatch& m, std::string& out);

} // namespace tavro::normaliser::en
