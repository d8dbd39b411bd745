#pragma once
// Dutch telephone numbers, spoken digit by digit group after group: an
// area code in brackets, international numbers after "+", two groups; a
// group "800" may also be "achthonderd".

#include "lang/nl/reading.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nl {

// The digits one by one when the text has lo to hi ASCII digits only.
std::optional<std::string> nl_spell_digits(std::string_view text, std::size_t lo, std::size_t hi);
std::vector<std::string> nl_telephone_group_readings(std::span<const std::string_view> groups);
Readings nl_telephone_readings(std::string_view text);

} // namespace tavro::normaliser::nl
