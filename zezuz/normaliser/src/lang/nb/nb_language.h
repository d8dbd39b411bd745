#pragma once
// The Norwegian Bokmål language object: one tagger that delivers every
// reading already spoken, the span matcher of weight 1,100,000, profile 2
// and the shared verbaliser of plain words and day-month-year dates.

#include "language.h"

namespace tavro::normaliser::nb {

// The one Norwegian object, built on first use.
const Language& nb_language();

// Each item one tokens list: a plain name word directly, anything else
// through the field orders and basic_verbalize_token.
std::optional<std::string> nb_verbalize_sentence(const Language& language, const TokenItems& items);

} // namespace tavro::normaliser::nb
