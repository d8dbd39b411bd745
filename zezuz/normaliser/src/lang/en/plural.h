#pragma once
// The English noun plural that unit and currency names use.

#include "text/word_table.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::en {

const WordTable& en_plural_table();
std::string en_pluralize(std::string_view singular);

} // namespace tavro::normaliser::en
