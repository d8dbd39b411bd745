#pragma once
// "двадесети в.": after an ordinal the abbreviation "в." is a century,
// "век", not the newspaper it is elsewhere ("в. Труд").

#include "text/utf8.h"

#include <optional>
#include <span>

namespace tavro::normaliser::bg {

// The text with "в." after the ordinal of a century written as "век" (its
// full stop kept where it ends the text), or none where nothing changes.
std::optional<CodePoints> bg_centuries_after_ordinals(std::span<const char32_t> chars);

} // namespace tavro::normaliser::bg
