#pragma once
// Numbers in kanji, as every Japanese reader writes them into its token
// text: 2024 is 二千二十四, 10000000 is 一千万.

#include "lang/ja/chars.h"
#include "text/word_table.h"

#include <cstdint>
#include <string>
#include <string_view>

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

// A number of one digit 1-9 or two digits up to the table's size at q and,
// after a leading "0", at q + 1: visits the table's word for each with its
// end ("00" is none).
template <class Visit>
void ja_table_number(Chars chars, std::size_t q, const WordTable& table, Visit&& visit)
{
    for (std::size_t at : {q, q + 1}) {
        if (at == q + 1 && !(q < chars.size() && chars[q] == U'0'))
            break;
        if (!ja_digit_at(chars, at))
            return;
        const unsigned one = chars[at] - U'0';
        if (one >= 1)
            visit(std::string_view(table.entries[one - 1].spoken), at + 1);
        if (ja_digit_at(chars, at + 1)) {
            const unsigned two = one * 10 + (chars[at + 1] - U'0');
            if (two >= 1 && two <= table.entries.size())
                visit(std::string_view(table.entries[two - 1].spoken), at + 2);
        }
    }
}

} // namespace tavro::normaliser::ja
