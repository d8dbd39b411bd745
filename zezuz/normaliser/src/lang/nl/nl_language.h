#pragma once
// The Dutch language object: one tagger that writes every reading already
// spoken (a name field, or a date field), its own punctuation matcher,
// profile 2 and the shared token verbaliser for plain words and dates.

#include "language.h"

namespace tavro::normaliser::nl {

// The one Dutch object, built on first use.
const Language& nl_language();

} // namespace tavro::normaliser::nl
