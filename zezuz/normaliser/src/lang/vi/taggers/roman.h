#pragma once
// Roman numerals after a word that announces a number ("thế kỷ XXI",
// "chương IV", "Louis XIV"): the word, one space and every valid prefix of
// the numeral, read as a cardinal.

#include "language.h"

#include <optional>
#include <string_view>

namespace tavro::normaliser::vi {

// The value of a canonical numeral of 1 to 3999, all in capitals or all in
// small letters; none for anything else.
std::optional<int> vi_roman_value(std::string_view letters);

class ViRomanTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::vi
