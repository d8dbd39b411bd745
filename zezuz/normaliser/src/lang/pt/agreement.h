#pragma once
// Portuguese numbers in the gender of the noun they count ("duas horas",
// "duzentas pessoas") and scale words counting through "de".

#include "language.h"

namespace tavro::normaliser::pt {

std::optional<std::string> pt_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::pt
