#pragma once
// Reading runs of Arabic digits as Chinese numbers: 1 to 12 digits as one
// number (2019 → 两千零一十九, with 两 before 千, 万 and 亿 and 零 for each
// gap), digit by digit (years and fractional digits), and the cardinal
// token of a span.

#include <cstddef>
#include <span>
#include <string>

namespace tavro::normaliser::zh {

// The reading of the digits as one number; false, with out unchanged, for
// none or more than 12 digits or a leading zero (but "0").
bool zh_read_digits(std::span<const char32_t> digits, std::string& out);
// One word per digit, 二 for 2.
void zh_read_digit_by_digit(std::span<const char32_t> digits, std::string& out);
// cardinal { negative: "-" integer: "…" } for text[start, end): the sign
// field for a leading '-' or 负, the integer empty when it reads no number.
void zh_write_cardinal(std::span<const char32_t> text, std::size_t start, std::size_t end, std::string& out);

} // namespace tavro::normaliser::zh
