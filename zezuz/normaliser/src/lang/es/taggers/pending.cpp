// Readers not written yet: they propose nothing, so the sentence falls to
// the other readers and the plain words.
#include "lang/es/taggers/taggers.h"

namespace tavro::normaliser::es {

#define ES_NO_READINGS(Name)                                                                           \
    void Name::propose(std::span<const char32_t>, std::size_t, std::vector<SpanCandidate>&) const {}   \
    void Name::render(std::span<const char32_t>, std::size_t, SpanCandidate&) const {}

ES_NO_READINGS(EsFractionTagger)

} // namespace tavro::normaliser::es
