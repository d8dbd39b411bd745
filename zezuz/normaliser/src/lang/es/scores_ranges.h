#pragma once
// Spanish scores and ranges read with "a" ("tres a uno", "diez a veinte").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::es {

std::optional<CodePoints> es_join_scores_and_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::es
