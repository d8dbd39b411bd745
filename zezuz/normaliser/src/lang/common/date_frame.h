#pragma once
// A day and month written with figures alone ("24/12", "1.1") are a date
// where the text gives them a date's frame: a word that stands before a
// date ("el", "am", "até"), or a leading zero no fraction or decimal has
// ("15/03").

#include "lang/common/word_before.h"
#include "text/ascii_chars.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// Whether text[start, end) is a day of one or two digits (1 to 31), the
// separator and a month of one or two digits (1 to 12), and so a date where
// one of frame_words stands one space before it or a part has a leading
// zero.
inline bool framed_day_and_month(std::span<const char32_t> chars, std::size_t start, std::size_t end,
                                 char32_t separator, std::span<const std::u32string_view> frame_words)
{
    std::size_t at = start;
    unsigned parts[2] = {0, 0};
    bool zero = false;
    for (unsigned& part : parts) {
        const std::size_t from = at;
        while (at < end && is_ascii_digit(chars[at]) && at - from < 3)
            part = part * 10 + static_cast<unsigned>(chars[at++] - U'0');
        if (at == from || at - from > 2)
            return false;
        zero = zero || (at - from == 2 && chars[from] == U'0');
        if (&part == &parts[0] && (at >= end || chars[at++] != separator))
            return false;
    }
    if (at != end || parts[0] < 1 || parts[0] > 31 || parts[1] < 1 || parts[1] > 12)
        return false;
    return zero || word_one_space_before_is(chars, start, frame_words);
}

} // namespace tavro::normaliser
