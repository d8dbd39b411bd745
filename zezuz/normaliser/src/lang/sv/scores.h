#pragma once
// Swedish scores: two numbers joined by a hyphen or a colon where the
// sentence speaks of a result ("vann 3-1") are said one after the other
// ("tre ett"), as a speaker says a score, never as a range ("tre till ett").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::sv {

std::optional<CodePoints> sv_join_scores(std::span<const char32_t> chars);

} // namespace tavro::normaliser::sv
