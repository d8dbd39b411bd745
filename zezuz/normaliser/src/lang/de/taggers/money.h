#pragma once
// German amounts of money: the sign or code first (€5, $3,50, chf12,5,
// €1,5 millionen) and, as German prices are usually written, the amount
// first with the sign after it, joined or after one space (5,50 €, 5€).

#include "lang/de/mod.h"

namespace tavro::normaliser::de {

class DeMoneyTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
