#pragma once
// German "eins" before the noun it counts, as the article the noun's gender
// and the preposition before it want ("eine Tasse", "nach einer Stunde",
// "seit einem Jahr", "für einen Tag").

#include "lang/common/counted_noun.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::de {

std::optional<std::string> de_counted_form(std::string_view number, const CountedNounPlace& place);

} // namespace tavro::normaliser::de
