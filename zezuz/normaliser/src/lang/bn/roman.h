#pragma once
// Roman numerals beside a word that calls for a number (অধ্যায় IV,
// জন পল II), and Roman ordinals with a Bengali ending (IIয়, XXIতম).

#include "lang/bn/readings.h"

#include <optional>
#include <string>

namespace tavro::normaliser::bn {

void bn_propose_roman(std::string_view span, std::size_t end, ReadingSink& sink);

// The words of a Roman numeral of 1 to 99 in capitals ("XX": "কুড়ি").
std::optional<std::string_view> bn_roman_lookup(std::string_view numeral);

// Whether a Roman reading may start at the text: a Roman letter or a word
// that calls for a numeral.
bool bn_may_start_roman(std::string_view text);

} // namespace tavro::normaliser::bn
