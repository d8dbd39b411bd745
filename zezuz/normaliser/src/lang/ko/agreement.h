#pragma once
// Korean native numbers before the native counters a word starts with,
// where the number is written apart from it ("세 개", "두 시에"): the reader
// of numbers glued to their counter reads them so already.

#include "lang/common/counted_noun.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ko {

// The counter a range says after both its numbers: the native counter text
// starts with ("명이" starts with "명"), or "년",
// which a range of years says twice; else an empty text.
std::u32string_view ko_range_counter(std::u32string_view text);

// Whether text starts with a counter or a unit, which counts a range of
// thousands before it ("1500-1600명"), and not with a particle or "번",
// which a telephone number may take ("1588-1234로").
bool ko_range_counts(std::u32string_view text);

std::optional<std::string> ko_counted_form(std::string_view number, const CountedNounPlace& place);

} // namespace tavro::normaliser::ko
