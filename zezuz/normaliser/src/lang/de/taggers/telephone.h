#pragma once
// German telephone numbers: a country code, a trunk zero or an area code,
// one space and a subscriber number of at least seven characters
// (+49 30 1234567, 030 1234567, (030) 123-4567).

#include "lang/de/mod.h"

namespace tavro::normaliser::de {

class DeTelephoneTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
