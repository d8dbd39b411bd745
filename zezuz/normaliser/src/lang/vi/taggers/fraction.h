#pragma once
// Fractions: "3/4" (or with the fraction slash "⁄"), the vulgar fraction
// characters ("½", "⅞"), and either after an integer part ("2 1/2", "2½",
// "1.000 ½"), read as `fraction { … }` fields whose values are already
// words. A denominator 4 written alone is also read "tư".

#include "lang/common/reading_sink.h"
#include "language.h"

#include <optional>
#include <span>
#include <string_view>

namespace tavro::normaliser::vi {

struct ViVulgarFraction {
    char32_t character;
    std::string_view numerator;
    std::string_view denominator;
};

// The row of a vulgar fraction character, or none.
const ViVulgarFraction* vi_vulgar_fraction(char32_t c);

// Every fraction reading that begins at start, with its fields (no frame,
// no sign) and its weight relative to the tagger's base.
void vi_fraction_scan(std::span<const char32_t> text, std::size_t start, ReadingSink& sink);

class ViFractionTagger : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const override;
};

const ViFractionTagger& vi_fraction_tagger();

} // namespace tavro::normaliser::vi
