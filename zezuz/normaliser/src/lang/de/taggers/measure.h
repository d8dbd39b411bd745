#pragma once
// German measures: a number and a unit (5 km, 1,5kg, 3/4 l, -2 °C,
// 100 km/h, 5%), a number and "x" or a hyphen word (2x, 3-fach), and a
// letter code, a hyphen and a number.

#include "lang/de/mod.h"

namespace tavro::normaliser::de {

class DeMeasureTagger final : public DeTagger {
public:
    bool can_start(char32_t c) const override;
    void tag(Text text, std::size_t pos, ReadingSink& sink) const override;
};

} // namespace tavro::normaliser::de
