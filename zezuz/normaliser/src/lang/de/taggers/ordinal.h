#pragma once
// German ordinals written with digits: 3. and 3te, 3ter, 3tes, 3tem, 3ten.

#include "lang/de/mod.h"

namespace tavro::normaliser::de {

class DeOrdinalTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
