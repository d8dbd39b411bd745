#pragma once
// Sino-Korean readings of 1 to 17 ASCII digits, written without spaces
// (2024 reads 이천이십사). Every Korean reader that speaks a number uses them.

#include "lang/common/word_start.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::ko {

using Chars = std::span<const char32_t>;

inline constexpr std::size_t ko_longest_number = 17;

// Appends the reading of text[start, end): 1 to 17 ASCII digits, a lone "0"
// (영) or digits that do not begin with 0; anything else appends nothing.
void ko_read_cardinal_digits(Chars text, std::size_t start, std::size_t end, std::string& out);
// The reading of 1 to 17 digits, the first not 0 unless alone (a lone 0
// appends nothing).
void ko_sino_reading(std::string_view digits, std::string& out);
// Adds to count the characters ko_sino_reading would append.
void ko_sino_reading_length(std::string_view digits, std::size_t& count);

// The end of the run of ASCII digits at pos, kept for the text being read:
// the starts inside one long run find it at once, where each walked it.
std::size_t ko_digit_run_end(Chars text, std::size_t pos);
// What ko_digit_run_end keeps; the tagger empties it at each text's first
// position.
struct KoDigitRunEnd : KeptRun {};

} // namespace tavro::normaliser::ko
