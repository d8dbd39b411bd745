#pragma once
// Finnish money amounts, every reading one text may have: "5 €", "€5",
// "US$ 1,50", "-3 kr", "(10 €)", "5 €/kg", "10-20 €".

#include "lang/fi/number_words.h"

#include <string_view>
#include <vector>

namespace tavro::normaliser::fi {

// Words and penalty, as spelled numbers carry them.
using MoneyReading = SpelledNumber;

// outer: the whole span (parentheses and rates are read only there).
std::vector<MoneyReading> fi_spell_money(std::string_view text, bool outer = true);

} // namespace tavro::normaliser::fi
