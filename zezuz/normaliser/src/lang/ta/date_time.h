#pragma once
// The pieces the Tamil date and time readings share: month, era and zone
// words, day and year spellers, the judge of written clock times with its
// weight adjustment, the time token's fields, durations and the field writers.

#include "lang/common/field_text.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ta {

struct TimeShape {
    std::uint8_t code = 2; // 0 a time, 1 a time on the full hour, 2 not a time
    double adjustment = 0.0;
};

struct DateNumber {
    std::uint32_t value = 0;
    std::uint8_t first_digit = 0;
    std::uint8_t digit_count = 0;
};

struct Fraction {
    unsigned numerator = 0;
    unsigned denominator = 0;
};

struct Adjusted {
    std::string text;
    double adjustment = 0.0;
};

std::optional<std::string> ta_ascii_digits(std::string_view text);
void ta_push_field(std::string& out, std::string_view key, std::string_view value);
std::optional<std::string_view> ta_field_value(std::string_view token_text, std::string_view key_prefix);

std::optional<std::string> ta_spell_day(std::string_view text);
std::optional<std::string> ta_spell_year(std::string_view text, bool strict);
std::optional<std::string_view> ta_month_from_number(std::string_view text);
std::optional<std::string_view> ta_month_name(std::string_view text);
std::optional<std::string_view> ta_era_name(std::string_view text);
std::optional<DateNumber> ta_parse_date_number(std::string_view text, unsigned max_digits);

TimeShape ta_time_shape(std::string_view text);
bool ta_minutes_zero(std::string_view minutes, bool has_marker);
std::optional<Adjusted> ta_time_fields(std::string_view text, bool wrap);
std::optional<Adjusted> ta_duration_words(std::string_view text);
std::optional<Fraction> ta_vulgar_fraction(char32_t c);

} // namespace tavro::normaliser::ta
