#pragma once
// Numbers of one span: signed integers, decimals, a number with a scale word
// ("5 ലക്ഷം"), fractions ("3/4", "1 1/2", "½", "2¾") and ordinals written with
// a Malayalam ordinal ending ("1ാം", "21-ാമത്തെ").

#include "lang/ml/readings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::ml {

namespace kind {
inline constexpr std::int32_t telephone = -1;
inline constexpr std::int32_t cardinal = 0;
inline constexpr std::int32_t abbreviation = 0;
inline constexpr std::int32_t decimal = 1;
inline constexpr std::int32_t ratio = 1;
inline constexpr std::int32_t composite = 1;
inline constexpr std::int32_t fraction = 2;
inline constexpr std::int32_t table_ordinal = 3;
inline constexpr std::int32_t word_ordinal = 4;
inline constexpr std::int32_t amount_range = 4;
inline constexpr std::int32_t date = 5;
inline constexpr std::int32_t time_or_speed = 6;
inline constexpr std::int32_t measure = 7;
inline constexpr std::int32_t money = 8;
inline constexpr std::int32_t electronic = 9;
inline constexpr std::int32_t plus_telephone = 10;
inline constexpr std::int32_t roman = 11;
inline constexpr std::int32_t spoken_form = 12;
inline constexpr std::int32_t segmented_word = 13;
inline constexpr std::int32_t plain_span = 14;
} // namespace kind

// The sign field a negative number's token starts with.
inline constexpr std::string_view negative_field = "negative: \"true\" ";

// A leading "-" or U+2212 taken off text; true when there was one.
bool ml_take_sign(std::string_view& text);

void ml_numeric_readings(std::string_view text, MalayalamReadings& out);
// The numerator and denominator words of one vulgar fraction character.
std::optional<std::pair<std::string, std::string>> ml_vulgar_fraction(std::string_view text);

} // namespace tavro::normaliser::ml
