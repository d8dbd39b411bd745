#pragma once
// Italian scores and ranges read with "a" ("tre a uno", "da dieci a venti").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::it {

std::optional<CodePoints> it_join_scores_and_ranges(std::span<const char32_t> chars);

} // namespace tavro::normaliser::it
