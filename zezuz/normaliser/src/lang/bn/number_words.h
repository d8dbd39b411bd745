#pragma once
// Bengali number words: the one spelling of a run of ASCII or Bengali digits
// in the Indian grouping (শো, হাজার, লাখ, কোটি, আরব, খরব), with the weight
// that both ranks it and names it again when the reading is rendered.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::bn {

// The value of an ASCII or Bengali digit.
std::optional<unsigned> bn_digit(char32_t c);
bool bn_is_digit(char32_t c);

// The weight of the spelling of a digit text, commas marking Western or
// Indian groups; none for a text that is no number read aloud (more than
// 14 digits, 14 without a leading zero, a grouping of wrong lengths, two
// digits of mixed scripts). Builds no text.
std::optional<std::int64_t> bn_spelling_weight(std::string_view digits);
// The spelling itself.
std::optional<std::string> bn_spell_number(std::string_view digits);
// Appends the spelling when its weight is the target; otherwise leaves out
// as it was and returns false.
bool bn_render_spelling(std::string_view digits, std::int64_t target, std::string& out);
// The digits one by one ("০৭": "শূন্য সাত"); none for an empty text or one
// with anything but digits.
std::optional<std::string> bn_spell_digits(std::string_view digits);

// The spelling a code reads a digit run with: its commas left out, fewer
// than four digits as a number, longer runs digit by digit; none for an
// empty run or one with anything but digits and commas.
std::optional<std::string> bn_best_spelling(std::string_view digits);

} // namespace tavro::normaliser::bn
