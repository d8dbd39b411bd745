#pragma once
// Fractions written with digits ("3/4", "3 / 4"), the vulgar fraction
// characters ("½", "⅜") and mixed numbers ("2 1/2", "2½"), with an optional
// minus sign; spoken with the fraction words (half to tenth, singular, dual
// and plural) where numerator and denominator allow, else with "على".

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

extern const ArModule fraction_module;

// Optional negative "true", optional integer_part, numerator, denominator.
std::optional<std::string> ar_fraction_verbalize(const FieldList& fields);

} // namespace tavro::normaliser::ar
