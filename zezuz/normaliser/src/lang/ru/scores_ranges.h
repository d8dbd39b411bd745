#pragma once
// Russian scores read as two numbers ("два один"), never as a clock time; ranges keep their own reader.

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::ru {

std::optional<CodePoints> ru_join_scores_and_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::ru
