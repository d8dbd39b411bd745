#pragma once
// Czech technical tokens: IPv4, e-mail and web addresses; fixed codes,
// versions, powers and letter-number codes; telephone numbers read digit
// by digit.

#include "lang/cs/numbers.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::cs {

std::optional<std::string> cs_spell_address_text(std::string_view text);
std::string cs_collapse_whitespace(std::string_view text);
std::optional<std::string> cs_domain_reading(std::string_view domain);
std::vector<std::string> cs_username_readings(std::string_view name);
std::vector<ScoredReading> cs_address_readings(std::string_view token);

bool cs_is_product_name(std::string_view text);
std::optional<std::string> cs_short_cardinal(std::string_view text);
std::optional<std::string> cs_version_reading(std::string_view text, std::size_t min_parts, std::size_t max_parts);
std::optional<std::string> cs_code_reading(std::string_view token);
std::optional<std::string> cs_telephone_reading(std::string_view token, std::size_t digit_count);

} // namespace tavro::normaliser::cs
