#pragma once
// The Italian readers, in the group's order: whitelist (0), time (1),
// cardinal (2), decimal (3), money (4), electronic address (5), measure (6)
// and word (7). Each reports through a reading sink; number readers build
// their text only for the reading being rendered.

#include "lang/it/tagger_group.h"

namespace tavro::normaliser::it {

#define TAVRO_IT_READER(Name)                                                                   \
    class Name final : public ItReader {                                                        \
    protected:                                                                                  \
        void read(std::span<const char32_t> chars, std::size_t pos, ReadingSink& sink) const override; \
    }

TAVRO_IT_READER(ItWhitelistTagger);
TAVRO_IT_READER(ItTimeTagger);
TAVRO_IT_READER(ItCardinalTagger);
TAVRO_IT_READER(ItDecimalTagger);
TAVRO_IT_READER(ItMoneyTagger);
TAVRO_IT_READER(ItElectronicTagger);
TAVRO_IT_READER(ItMeasureTagger);
TAVRO_IT_READER(ItWordTagger);

#undef TAVRO_IT_READER

// Empties what the word reader keeps of the text it reads, for a new text.
void it_word_begin_text();

} // namespace tavro::normaliser::it
