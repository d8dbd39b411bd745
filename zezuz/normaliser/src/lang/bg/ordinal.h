#pragma once
// Bulgarian ordinal words (първи, втора, стотно, хиляден) and the readers
// of written ordinals and decades.

#include "lang/bg/numeric.h"

namespace tavro::normaliser::bg {

// 1 to 9999 from 1 to 4 ASCII digits without a leading zero.
std::optional<std::string> bg_ordinal_words(std::string_view digits, BgGender gender);
// 1 to 999.
std::string bg_ordinal_group_words(std::uint32_t value, BgGender gender);
// A day of the month, 1 to 31 (a leading zero allowed), masculine.
std::optional<std::string> bg_day_ordinal_words(std::string_view digits);
// I to XXII, capitals only.
std::optional<std::string> bg_roman_ordinal_words(std::string_view text, BgGender gender);

// Whether the span's characters let the ordinal readers run.
bool bg_ordinal_gate(char32_t first, char32_t last, bool non_digits_allowed);
BgReadings bg_ordinal_readers(std::string_view span);

} // namespace tavro::normaliser::bg
