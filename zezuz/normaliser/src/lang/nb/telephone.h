#pragma once
// Norwegian readings of telephone numbers: digit by digit after a country
// code, four groups of two, and the patterns with an area code in brackets
// or hyphens. Every reading has penalty 0.

#include "lang/nb/reading.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::nb {

std::optional<std::string> nb_phone_group(std::string_view group);
std::optional<std::string> nb_phone_zero_group(std::string_view group);
std::optional<std::string> nb_phone_country_code(std::string_view code);
std::optional<std::string> nb_phone_four_groups(std::span<const std::string_view> pieces);
Readings nb_telephone_readings(std::string_view text);

} // namespace tavro::normaliser::nb
