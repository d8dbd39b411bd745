#pragma once
// Spanish numbers in the gender of the noun they count ("doscientas
// personas", "veintiuna mesas") and scale words counting through "de".

#include "language.h"

namespace tavro::normaliser::es {

std::optional<std::string> es_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::es
