#pragma once
// Portuguese scores and ranges read with "a" ("três a um", "dez a vinte").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::pt {

std::optional<CodePoints> pt_join_scores_and_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::pt
