#pragma once
// Roman numerals after a word that calls for one ("الفصل XIV", "الملكة II",
// "قرن XX"), spoken as an ordinal or a cardinal that agrees with the word.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

void ar_roman_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                      std::vector<SpanCandidate>& out);
void ar_roman_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule roman_module{ar_roman_propose, ar_roman_render};

} // namespace tavro::normaliser::ar
