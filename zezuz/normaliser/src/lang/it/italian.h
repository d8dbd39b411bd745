#pragma once
// The Italian language object: one tagger group of eight readers, the span
// matcher of weight 1,100,000 and the Italian token verbaliser.

#include "language.h"

namespace tavro::normaliser::it {

class ItTaggerGroup;

// The one Italian object, built on first use.
const Language& it_language();
// Its tagger group, for tests that read one reader alone.
const ItTaggerGroup& it_tagger_group();

} // namespace tavro::normaliser::it
