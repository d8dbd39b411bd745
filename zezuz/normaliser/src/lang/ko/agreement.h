#pragma once
// Korean native numbers before the native counters a word starts with,
// where the number is written apart from it ("세 개", "두 시에"): the reader
// of numbers glued to their counter reads them so already.

#include "lang/common/counted_noun.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ko {

std::optional<std::string> ko_counted_form(std::string_view number, const CountedNounPlace& place);

} // namespace tavro::normaliser::ko
