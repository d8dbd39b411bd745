#pragma once
// What the whitelist and word taggers (taggers.h) share with the money
// tagger.

#include "lang/de/tagger_set.h"

#include <string>

namespace tavro::normaliser::de {

std::string de_word_token(Text text, std::size_t start, std::size_t end);
// Some currency key of the German table matches at pos.
bool de_currency_at(Text text, std::size_t pos);

} // namespace tavro::normaliser::de
