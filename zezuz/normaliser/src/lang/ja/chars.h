#pragma once
// Character tests and digit runs shared by the Japanese readers. Every
// reader reads numbers from runs of ASCII digits, at most twelve digits of a
// run, and a run that starts with "0" only as that single "0".

#include "text/ascii_chars.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser::ja {

using Chars = std::span<const char32_t>;

inline constexpr std::size_t ja_most_digits = 12;

inline bool ja_digit_at(Chars chars, std::size_t p)
{
    return p < chars.size() && is_ascii_digit(chars[p]);
}

// One past the last digit of the run that starts at p (p when none does).
inline std::size_t ja_run_end(Chars chars, std::size_t p)
{
    while (p < chars.size() && is_ascii_digit(chars[p]))
        ++p;
    return p;
}

// One past the last digit of the run at p, looking at most `most` digits
// ahead: p + most + 1 when the run is longer.
inline std::size_t ja_run_end_within(Chars chars, std::size_t p, std::size_t most)
{
    const std::size_t stop = chars.size() - p > most ? p + most + 1 : chars.size();
    while (p < stop && is_ascii_digit(chars[p]))
        ++p;
    return p;
}

// The last end a number read from the run at s may reach: twelve digits at
// most, and only the "0" itself for a run that starts with "0". s must hold
// a digit. Looks no further than the thirteenth digit.
inline std::size_t ja_number_limit(Chars chars, std::size_t s)
{
    if (chars[s] == U'0')
        return s + 1;
    const std::size_t end = ja_run_end_within(chars, s, ja_most_digits);
    return end - s > ja_most_digits ? s + ja_most_digits : end;
}

// The end of the number N that starts at s and must be followed right away
// by its mark: the whole run when it reads (at most twelve digits, or the
// single "0"), else 0. s must hold a digit.
inline std::size_t ja_whole_number_end(Chars chars, std::size_t s)
{
    const std::size_t limit = ja_number_limit(chars, s);
    return limit == ja_run_end_within(chars, s, ja_most_digits) ? limit : 0;
}

inline bool ja_text_at(Chars chars, std::size_t p, std::u32string_view text)
{
    return p <= chars.size() && chars.size() - p >= text.size() &&
           std::u32string_view(chars.data() + p, text.size()) == text;
}

} // namespace tavro::normaliser::ja
