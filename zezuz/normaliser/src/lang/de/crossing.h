#pragma once
// How a German sentence of parsed items is spoken: item by item, and when it
// holds two or more fractions, over the field orders of all items together.

#include "tag/token_text.h"

#include <optional>
#include <span>
#include <string>

namespace tavro::normaliser::de {

std::optional<std::string> de_verbalize_sentence(const TokenItems& items);
// One combination of arranged items: every item spoken on its own, each
// fraction alone.
std::optional<std::string> de_crossing_verbalize(std::span<const FieldList> items);

} // namespace tavro::normaliser::de
