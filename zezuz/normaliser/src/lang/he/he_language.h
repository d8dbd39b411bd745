#pragma once
// The Hebrew language: a function tagger per written form, the word tagger
// and the Hebrew punctuation as the span matcher; the shared sentence
// verbaliser reads its name tokens and dates through basic_verbalize_token.

#include "language.h"

namespace tavro::normaliser::he {

const Language& he_language();

} // namespace tavro::normaliser::he
