#pragma once
// Definite ordinals written with the article before one to three digits
// ("ال3", "ال21"), spoken as the masculine ordinal word.

#include "lang/ar/module.h"

namespace tavro::normaliser::ar {

void ar_ordinal_propose(const CharSet& punctuation, std::span<const char32_t> chars, std::size_t start,
                        std::vector<SpanCandidate>& out);
void ar_ordinal_render(std::span<const char32_t> chars, std::size_t start, SpanCandidate& candidate);
inline constexpr ArModule ordinal_module{ar_ordinal_propose, ar_ordinal_render};

} // namespace tavro::normaliser::ar
