#pragma once
// Swedish "1" before the name of what it counts, written out: "1 minut" is
// "en minut", as "1 min" is.

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::sv {

// "1" alone before the spoken name of a unit or a currency that the tables
// count with "en" ("minut", "timme", "kilometer", "krona", "dollar") is
// written "en"; a name the tables count with "ett" too keeps "1".
std::optional<CodePoints> sv_one_before_common_names(std::span<const char32_t> chars);

} // namespace tavro::normaliser::sv
