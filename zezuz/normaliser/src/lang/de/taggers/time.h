#pragma once
// German clock times ending in "Uhr" (14 Uhr, 8uhr, 14:30 Uhr, 9.05 Uhr,
// 14:30:15 Uhr), optionally followed by a time zone.

#include "lang/de/mod.h"

namespace tavro::normaliser::de {

class DeTimeTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
