#pragma once
// Telephone numbers, IP addresses and social security numbers read digit by
// digit as telephone items, with the phrase that announces them.

#include "lang/en/text_scan.h"
#include "language.h"

namespace tavro::normaliser::en {

inline constexpr std::uint8_t telephone_kind = 10;
inline constexpr std::uint16_t telephone_payload_tag = 17;
inline constexpr std::int64_t telephone_weight = 1100000;

class TelephoneTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
