#pragma once
// Numbers with a decimal part ("1,5", ",75"), with a quantity word
// ("5 triệu", "1.000 tỷ") or a quantity abbreviation ("5k", "2tr5"), read
// as `decimal { … }` fields whose values are already words. "," is the
// decimal separator; "." separates thousands, or stands for the decimal
// point where no group of three digits can follow. A bare integer is left
// to the cardinal tagger.

#include "lang/common/reading_sink.h"
#include "language.h"

#include <functional>
#include <span>
#include <string_view>

namespace tavro::normaliser::vi {

// Every decimal reading that begins at start, with its fields (no frame,
// no sign) and its weight relative to the tagger's base. Readers of
// measures, money and ranges read their numbers with it.
void vi_decimal_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);

// The quantity words that may follow a number at pos, after at most one
// space: each match's end and word, longest of a first letter first.
void vi_quantity_words_at(std::span<const char32_t> text, std::size_t pos,
                          const std::function<void(std::size_t end, std::string_view word)>& each);

class ViDecimalTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const ViDecimalTagger& vi_decimal_tagger();

} // namespace tavro::normaliser::vi
