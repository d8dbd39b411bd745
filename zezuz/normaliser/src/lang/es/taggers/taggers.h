#pragma once
// The twelve Spanish readers, in the group's order (mod.h). Each proposes
// bare spans; the number readers report their readings through a
// ReadingSink and render by running again.

#include "language.h"

#include <cstdint>

namespace tavro::normaliser::es {

inline constexpr std::int64_t es_whitelist_weight = 1010000;
inline constexpr std::int64_t es_number_weight = 1100000;
inline constexpr std::int64_t es_word_weight = 200000000;

#define ES_READER(Name)                                                                                      \
    class Name final : public Tagger {                                                                       \
    public:                                                                                                  \
        void propose(std::span<const char32_t> chars, std::size_t pos, std::vector<SpanCandidate>& out) const \
            override;                                                                                        \
        void render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate) const      \
            override;                                                                                        \
    };

ES_READER(EsWhitelistTagger)
ES_READER(EsTimeTagger)
ES_READER(EsMeasureTagger)
ES_READER(EsCardinalTagger)
ES_READER(EsFractionTagger)
ES_READER(EsDateTagger)
ES_READER(EsOrdinalTagger)
ES_READER(EsDecimalTagger)
ES_READER(EsMoneyTagger)
ES_READER(EsTelephoneTagger)
ES_READER(EsElectronicTagger)
ES_READER(EsWordTagger)

#undef ES_READER

} // namespace tavro::normaliser::es
