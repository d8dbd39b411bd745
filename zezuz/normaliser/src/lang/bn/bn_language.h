#pragma once
// The Bengali language object, reached through tn_normalize.

#include "language.h"

namespace tavro::normaliser::bn {

const Language& bn_language();
// The one tagger of the language object.
const Tagger& bn_tagger();

} // namespace tavro::normaliser::bn
