#pragma once
// Spans that look numeric: cardinals (with a sign, a classifier, a range or a
// sum), decimals with an optional scale word, fractions and ordinals.

#include "lang/bn/readings.h"

#include <optional>
#include <string_view>
#include <utility>

namespace tavro::normaliser::bn {

// The sign keyword of a leading "-", "−" ("true"), "~" ("approx") or "±"
// ("pm"), and the text after it; spaces after "~" and "±" are skipped.
std::pair<std::optional<std::string_view>, std::string_view> bn_split_sign(std::string_view text);

void bn_propose_numeric(std::string_view span, std::size_t end, ReadingSink& sink);

} // namespace tavro::normaliser::bn
