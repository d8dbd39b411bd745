#pragma once
// Telephone numbers (mobile numbers, numbers with a trunk zero and an area
// code, numbers after "+") spoken digit by digit, and electronic addresses:
// e-mail and web addresses, domain names and IPv4 addresses.

#include "lang/ml/readings.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ml {

void ml_telephone_readings(std::string_view text, MalayalamReadings& out);
void ml_electronic_readings(std::string_view text, MalayalamReadings& out);

// The words of the text's digits one by one; none when it holds no digit.
std::optional<std::string> ml_phone_digit_words(std::string_view text);
bool ml_is_trunk_number(std::string_view text);
bool ml_is_domain(std::string_view text);
bool ml_is_url_text(std::string_view text);

} // namespace tavro::normaliser::ml
