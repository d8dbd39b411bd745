#pragma once
// Roman numerals after a word that calls for one ("الفصل XIV", "الملكة II",
// "قرن XX"), spoken as an ordinal or a cardinal that agrees with the word.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

extern const ArModule roman_module;

} // namespace tavro::normaliser::ar
