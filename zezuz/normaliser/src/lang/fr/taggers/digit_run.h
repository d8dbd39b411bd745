#pragma once
// The digit runs the French number taggers read: ASCII digits, where a
// single space followed by a digit continues the run ("12 345").

#include "lang/fr/number_words.h"
#include "text/ascii_chars.h"

#include <cstddef>

namespace tavro::normaliser::fr {

// Calls at_end(e) after every digit of the run from start, e just after
// the digit. Past the longest number no reading can follow, so the walk
// stops there.
template <class AtEnd>
void fr_walk_digit_run(Chars chars, std::size_t start, AtEnd&& at_end)
{
    std::size_t digits = 0;
    std::size_t i = start;
    while (i < chars.size()) {
        if (is_ascii_digit(chars[i])) {
            if (++digits > fr_longest_number)
                return;
            ++i;
            at_end(i);
        } else if (chars[i] == ' ' && i > start && i + 1 < chars.size() && is_ascii_digit(chars[i + 1])) {
            ++i;
        } else {
            return;
        }
    }
}

} // namespace tavro::normaliser::fr
