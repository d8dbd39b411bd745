#pragma once
// The Greek language: one classifier that speaks while it tags (each chosen
// span becomes a plain word holding its spoken words) and a punctuation
// matcher; the shared sentence verbaliser reads the plain words.

#include "language.h"
#include "lang/el/classifier.h"

namespace tavro::normaliser::el {

const ElClassifier& el_classifier();
const Language& el_language();

} // namespace tavro::normaliser::el
