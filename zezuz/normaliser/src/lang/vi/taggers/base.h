#pragma once
// What the Vietnamese taggers of this folder add to the shared reading
// helpers: the letter class and the look-ahead of the ordinal head.

#include "lang/vi/taggers/readings.h"

#include <cstdint>
#include <span>

namespace tavro::normaliser::vi {

inline constexpr std::int64_t vi_base_weight = vi_tagger_base;

// "thứ " at pos, with at least one character after it.
bool vi_has_ordinal_head(std::span<const char32_t> chars, std::size_t pos);

} // namespace tavro::normaliser::vi
