#pragma once
// Amounts of money: a currency sign or code before or after an amount in
// ASCII or Bengali digits, with a sign, a minor or decimal part, a scale
// letter or word, a "per unit" ending, or a range inside one expression;
// and a range between two whole money expressions ("৳১০০ - ৳২০০").

#include "lang/bn/readings.h"

namespace tavro::normaliser::bn {

void bn_propose_money(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
