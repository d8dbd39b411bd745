#pragma once
// Kannada number words over the Indian place values, the digit readers
// every Kannada reader rests on (ASCII and Kannada digits, mixed freely),
// and the cardinal and decimal fields of the numeric and amount readers.

#include "lang/common/code_points.h"
#include "lang/common/every_code_point.h"
#include "text/utf8.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::kn {

// A decimal digit's value, ASCII "0"-"9" or Kannada "೦"-"೯".
std::optional<std::uint8_t> kn_digit(char32_t c);
bool kn_is_digit(char32_t c);
// Whether a UTF-8 text is one or more digits only.
bool kn_all_digits(std::string_view text);
// Whether a UTF-8 text holds a digit.
bool kn_has_digit(std::string_view text);
// Whether test holds for some code point of a UTF-8 text.
template <class Test>
bool kn_any_char(std::string_view text, Test&& test)
{
    for (std::size_t i = 0, length = 0; i < text.size(); i += length)
        if (test(decode_at(text, i, length)))
            return true;
    return false;
}
// "00" or "೦೦": minutes that a clock time may leave unsaid.
inline bool kn_is_double_zero(std::string_view s) { return s == "00" || s == "\u0CE6\u0CE6"; }
inline bool kn_is_zero_digit(char32_t c) { return c == '0' || c == 0x0CE6; }
inline constexpr std::string_view kn_range_joint = " ರಿಂದ ";
// Endings of an ordinal written with digits, in the order they are tried.
inline constexpr std::array<std::string_view, 6> kn_ordinal_suffixes{"ನೇ", "ನೆ", "st", "nd", "rd", "th"};

std::string_view kn_digit_word(std::uint8_t value);
// "" below ten.
std::string_view kn_tens_word(std::uint32_t value);

void kn_spell_cardinal(std::string& out, std::uint64_t n);
std::string kn_cardinal_words(std::uint64_t n);
// The cardinal words of 1 to 18 digits; "0" only alone.
std::optional<std::string> kn_read_digits(std::string_view text);
std::optional<std::string> kn_read_digit_by_digit(std::string_view text);

struct NumberReading {
    std::string words;
    std::int64_t cost = 0; // 500000 for a number led by zero, read digit by digit
};
// Digits with optional Western or Indian grouping commas.
std::optional<NumberReading> kn_read_number(std::string_view text);
std::optional<std::string> kn_spell_ordinal(std::uint64_t n);
// The same digits in ASCII; "" for "".
std::optional<std::string> kn_ascii_digits(std::string_view text);

// A leading "-" or "−" taken off; true when there was one.
bool kn_strip_sign(std::string_view& text);
inline constexpr std::string_view kn_negative_field = "negative: \"true\" ";

// Fields of a cardinal: [negative] integer, with the reading's cost.
std::optional<std::pair<std::string, std::int64_t>> kn_cardinal_fields(std::string_view text);
// Fields of a decimal: [negative] integer_part [fractional_part] [quantity].
std::optional<std::string> kn_decimal_fields(std::string_view text);

} // namespace tavro::normaliser::kn
