#pragma once
// A language for tests only that holds the Vietnamese number, date,
// measure, money and address taggers at their places in the Vietnamese
// tagger set (approximate 1, money 3, decimal 5, date 6, cardinal 7,
// fraction 9, measure 11, electronic 13), so that their ranks are the ones
// the whole language gives them. Other places propose nothing; the word
// place (14) reads any other character alone as itself, so that every
// sentence is covered. Like the language itself it uses segmentation
// profile 1, where whitespace costs nothing.

#include "language.h"

namespace tavro::normaliser::vi::testing {

const Language& vi_test_language();

} // namespace tavro::normaliser::vi::testing
