#pragma once
// French scores and ranges read with "à" ("trois à un", "dix à vingt").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::fr {

std::optional<CodePoints> fr_join_scores_and_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::fr
