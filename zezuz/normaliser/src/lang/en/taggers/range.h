#pragma once
// Spans read as a whole and handed on already spoken, as one name token:
// time and year ranges (10:00-11:30, 1990-95), sums (1+2+3), dotted ranges
// (1...5), approximations (~10) and mid-decades (mid-90s).

#include "lang/en/text_scan.h"
#include "language.h"

namespace tavro::normaliser::en {

class RangeTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
