#pragma once
// "thứ " and Arabic digits as an ordinal: every digit prefix read as a
// cardinal, and "nhất" and "tư" for a first digit 1 or 4.

#include "language.h"

namespace tavro::normaliser::vi {

class ViOrdinalTagger final : public Tagger {
public:
    void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
};

} // namespace tavro::normaliser::vi
