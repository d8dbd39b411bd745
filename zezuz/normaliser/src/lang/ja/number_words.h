#pragma once
// Numbers in kanji, as every Japanese reader writes them into its token
// text: 2024 is 二千二十四, 10000000 is 一千万.

#include "lang/ja/chars.h"

#include <cstdint>
#include <string>

namespace tavro::normaliser::ja {

// Appends the kanji of 0 <= n <= 9999 (nothing for 0); a larger n is a
// programming error (std::logic_error). The thousand is 千 unless
// spell_one_thousand asks for 一千.
void ja_kanji_group(std::string& out, std::uint32_t n, bool spell_one_thousand);
// Appends the kanji of a run of 1 to 12 ASCII digits; nothing for any
// other text, nor for a run of several digits that starts with "0".
void ja_kanji_number(Chars digits, std::string& out);
// Appends each digit as its own word: 零 for "0", else 一 to 九.
void ja_spoken_digits(Chars digits, std::string& out);

} // namespace tavro::normaliser::ja
