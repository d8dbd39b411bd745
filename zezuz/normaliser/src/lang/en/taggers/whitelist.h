#pragma once
// Written forms with a fixed spoken form, as name items: symbols, the
// whitelist of abbreviations and acronyms, "St." before a first name, three
// or more dotted capitals (U.S.A.) and a city before a state code.

#include "lang/en/text_scan.h"
#include "language.h"

namespace tavro::normaliser::en {

inline constexpr std::uint8_t whitelist_kind = 9;
inline constexpr std::uint16_t whitelist_payload_tag = 15;
inline constexpr std::int64_t whitelist_weight = 1010000;

class WhitelistTagger final : public Tagger {
public:
    void propose(Chars chars, std::size_t pos, std::vector<SpanCandidate>& out) const override;
    void render(Chars chars, std::size_t start, SpanCandidate& candidate) const override;
};

} // namespace tavro::normaliser::en
