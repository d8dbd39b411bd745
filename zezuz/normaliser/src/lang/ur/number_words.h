#pragma once
// Urdu number words with the South Asian scale (سو, ہزار, لاکھ, کروڑ, ارب,
// کھرب) and the cost of each reading. While the thread's render flag is off
// the readers only check and weigh, and give empty words.

#include "text/ascii_chars.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::ur {

struct UrReading {
    std::string words;  // apart by single spaces
    std::int64_t weight; // added to a reader's base weight; lower wins
};

// Thirteen digits is the longest number with a reading.
inline constexpr std::size_t ur_most_number_digits = 13;
// A grouped number of thirteen digits holds at most five commas.
inline constexpr std::size_t ur_most_group_commas = 5;


// Calls visit(end) after each digit of the run of digits and commas that
// starts with the digit chars[start], while a longer span could still read
// as a number: thirteen digits at most (any number after a leading zero),
// five commas at most, and no comma after a leading zero. The walk also
// stops when visit returns false.
template <class Visit>
void ur_walk_number_ends(std::span<const char32_t> chars, std::size_t start, Visit visit)
{
    const bool leading_zero = chars[start] == U'0';
    std::size_t digits = 0;
    std::size_t commas = 0;
    for (std::size_t end = start + 1; end <= chars.size(); ++end) {
        const char32_t c = chars[end - 1];
        if (c == U',') {
            if (leading_zero || ++commas > ur_most_group_commas)
                return;
            continue;
        }
        if (!is_ascii_digit(c) || (++digits > ur_most_number_digits && !leading_zero) || !visit(end))
            return;
    }
}
// "ایک", "دو" … for 0 to 9.
std::string_view ur_digit_word(unsigned digit);
// The words of 10 to 99; empty below 10.
std::string_view ur_two_digit_word(unsigned value);

// Each digit's word in order; none for an empty text or any non-digit.
std::optional<std::string> ur_digit_words(std::string_view text);
std::optional<std::string> ur_digit_words(std::span<const char32_t> digits);
// One digit (cost 0) or 10 to 99 (cost -100,000).
std::optional<UrReading> ur_small_number_words(std::span<const char32_t> digits);
// One to thirteen digits without a leading zero (a lone "0" reads "صفر").
std::optional<UrReading> ur_cardinal_readings(std::span<const char32_t> digits);
// One to three digits as a number, four or more digit by digit (cost 0).
std::optional<UrReading> ur_read_short_number(std::string_view text);
// Digits grouped by commas in threes (1,234,567) or in the lakh way
// (12,34,567), without the commas; none for any other grouping.
std::optional<std::string> ur_strip_group_commas(std::string_view text);
// An integer part as other readers meet it: grouped, plain, or with
// leading zeros (read digit by digit at cost 500,000).
std::optional<UrReading> ur_cardinal_words(std::span<const char32_t> chars);

} // namespace tavro::normaliser::ur
