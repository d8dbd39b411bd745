#pragma once
// Thai number words: a written number in, its spoken words out, joined
// without spaces as Thai writes them; none when the text is not a number
// of the accepted shape. ASCII and Thai digits mix freely.

#include "lang/common/minus_sign.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::th {

// The value of an ASCII or Thai digit, or none.
std::optional<unsigned> digit_at(std::string_view text, std::size_t i, std::size_t& length);
bool is_th_digit(char32_t c);
std::string_view th_digit_word(unsigned value);

// The words of n (at most 999,999); nothing for 0. A units digit 1 after a
// higher place, or after a group already spoken, is "เอ็ด".
void say_below_million(std::uint32_t n, bool follows_group, std::string& out);

// Cardinal words of a digit string: commas skipped anywhere after the first
// digit, at most 18 digits, no leading zero but a lone 0.
std::optional<std::string> say_digit_string(std::string_view text);
// say_digit_string when it reads a number other than zero.
std::optional<std::string> say_nonzero(std::string_view text);
// Each digit read alone; digits only.
std::optional<std::string> read_digits(std::string_view text);
// A signed integer; a zero-led unsigned run is read digit by digit.
std::optional<std::string> say_cardinal(std::string_view text);
// Whether say_cardinal reads the text, without building words.
bool is_cardinal_text(std::string_view text);
// Integer words, "จุด", and the fraction's digits one by one.
std::optional<std::string> say_decimal(std::string_view text);
std::optional<std::string> say_signed_decimal(std::string_view text);

inline constexpr std::string_view zero_word = "ศูนย์";

} // namespace tavro::normaliser::th
