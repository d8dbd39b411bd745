#pragma once
// French scores and ranges read with "à" ("trois à un", "dix à vingt").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::fr {

std::optional<CodePoints> fr_join_scores_and_ranges(std::span<const char32_t> chars);

// Two clock times joined by a hyphen ("9:00-11:00", "14h00-16h00") written
// as a range of hours ("de 9:00 à 11:00").
std::optional<CodePoints> fr_join_clock_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::fr
