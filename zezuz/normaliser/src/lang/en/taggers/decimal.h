#pragma once
// Decimal numbers (1.5, .5, -2.25, 1,234.56) and numbers with a magnitude
// word (1.5 million, 5 billion; with abbreviations, for prices, 2.5bn). The
// reader is shared with the measure and money readers.

#include "lang/en/tagging_state.h"
#include "lang/en/text_scan.h"
#include "text/word_table.h"
#include "language.h"

#include <functional>
#include <tuple>

namespace tavro::normaliser::en {

enum class QuantityKind : std::uint8_t { scale_word = 0, abbreviation = 1, none = 2 };

struct DecimalMatch {
    QuantityKind quantity = QuantityKind::none;
    std::uint16_t quantity_row = 0;
    std::uint32_t integer_start = 0, integer_end = 0;
    std::uint32_t fraction_start = 0, fraction_end = 0; // equal: no fractional part

    bool has_fraction() const { return fraction_start < fraction_end; }
    template <class Self>
    static auto members(Self& m)
    {
        return std::tie(m.quantity, m.quantity_row, m.integer_start, m.integer_end, m.fraction_start, m.fraction_end);
    }
    void pack(std::uint32_t* values) const;
    static DecimalMatch unpack(const std::uint32_t* values);
    static constexpr std::size_t packed_size = 6;
};

const WordTable& en_scale_word_table();
const WordTable& en_quantity_abbreviation_table();

using EndTest = std::function<bool(std::size_t)>;

bool en_quantity_word_at(Chars chars, std::size_t pos, bool abbreviations);
// Adds every decimal reading that starts at start, one per end.
void en_match_decimals(Chars chars, std::size_t start, bool abbreviations, const EndTest& end_ok,
                       BestPerEnd<DecimalMatch>& out);
// The fields of a reading; after a fractional part the quantity follows
// without a space, which the verbaliser splits again.
void en_write_decimal_fields(Chars chars, const DecimalMatch& m, std::string& out);

} // namespace tavro::normaliser::en
