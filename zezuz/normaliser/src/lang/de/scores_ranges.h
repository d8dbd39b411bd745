#pragma once
// German scores read with "zu" ("drei zu eins") and ranges with "bis".

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::de {

std::optional<CodePoints> de_join_scores_and_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::de
