#pragma once
// Definite ordinals written with the article before one to three digits
// ("ال3", "ال21"), spoken as the masculine ordinal word.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

extern const ArModule ordinal_module;

} // namespace tavro::normaliser::ar
