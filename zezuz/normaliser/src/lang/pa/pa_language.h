#pragma once
// The Punjabi language object, reached through tn_normalize: one composite
// tagger, a punctuation span matcher and its own sentence verbaliser.

#include "language.h"

namespace tavro::normaliser::pa {

const Language& pa_language();
// The one tagger of the language object.
const Tagger& pa_tagger();

} // namespace tavro::normaliser::pa
