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

void ar_fraction_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                         std::vector<SpanCandidate>& out);
void ar_fraction_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule fraction_module{ar_fraction_propose, ar_fraction_render};

// Optional negative "true", optional integer_part, numerator, denominator.
std::optional<std::string> ar_fraction_verbalize(const FieldList& fields);

} // namespace tavro::normaliser::ar
