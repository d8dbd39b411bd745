#pragma once
// Arabic number words for whole numbers (masculine, nominative, as the
// number is spoken alone), the hundred-group count that the number readings
// add to their weights, and the whole-integer check of the readers that take
// an integer part.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::ar {

inline constexpr std::uint64_t largest_spoken_number = 999'999'999'999;

// The words of n, 0 to 999,999,999,999.
std::string ar_number_words(std::uint64_t n);
// The word of one digit, 0 to 9, as digits are spoken one by one.
std::string_view ar_digit_word(unsigned digit);
// The hundred-group count of n times 0.001.
double ar_hundred_groups(std::uint64_t n);

struct ParsedInteger {
    bool ok = false;
    std::uint64_t value = 0;
    double adjustment = 0;
};

// Reads exactly the positions start..end-1 as a plain or a grouped integer.
ParsedInteger ar_parse_integer(std::span<const char32_t> chars, std::size_t start, std::size_t end,
                               bool allow_leading_zeros);

} // namespace tavro::normaliser::ar
