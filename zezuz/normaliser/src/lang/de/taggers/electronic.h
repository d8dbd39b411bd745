#pragma once
// Web addresses with or without protocol, domain names, e-mail addresses
// and "@" handles, written into the token as they stand.

#include "lang/de/mod.h"

namespace tavro::normaliser::de {

class DeElectronicTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
