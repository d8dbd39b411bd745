#pragma once
// The Japanese language object: one sentence tagger that reads the whole
// sentence at once, profile 10 (the tagger's one candidate covers the
// sentence), no span matcher, and the Japanese verbalisers, whose words are
// joined with nothing between them.

#include "language.h"

namespace tavro::normaliser::ja {

const Language& ja_language();

} // namespace tavro::normaliser::ja
