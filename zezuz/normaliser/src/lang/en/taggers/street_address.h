#pragma once
// Two further readings of the measure tagger: a street address that starts
// with a house number (123 Main St, CA 94105) and a written equation with one
// operator and one equals sign (2 + 3 = 5). Each gives the spoken phrase,
// cheapest per end.

#include "lang/en/tagging_state.h"
#include "lang/en/text_scan.h"

#include <functional>

namespace tavro::normaliser::en {

// Street endings: 56 keys (st, st., St, St., ...) with the street word.
const WordTable& en_street_suffix_table();
// The operators of equations and their words.
const WordTable& en_math_operator_table();

using PhraseReadings = BestPerEnd<std::uint8_t>;

// The spoken addresses that start at pos.
void en_street_address_readings(Chars chars, std::size_t pos, PhraseReadings& out);

// Calls found (end, cost, words) for every number or number range at pos
// (4*2, 2x3 and 1-2 included).
using NumberTerms = std::function<void(Chars, std::size_t, const std::function<void(std::size_t, std::int64_t, std::string)>&)>;
// The spoken equations that start at pos.
void en_equation_readings(Chars chars, std::size_t pos, const NumberTerms& numbers, PhraseReadings& out);

} // namespace tavro::normaliser::en
