#pragma once
// Kannada amounts in one chunk: measures (a number or range and a unit or
// rate) and amounts of money (a currency before or after, cents, scale
// letters, ranges, a rate after "/").

#include "lang/kn/readings.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace tavro::normaliser::kn {

void kn_amount_readings(std::string_view text, KnReadings& out);
void kn_money_readings(std::string_view text, KnReadings& out);

struct RateSplit {
    std::string_view base;
    std::optional<std::string_view> per_word;
};
// "₹500 / hr" → "₹500" and "ಗಂಟೆಗೆ"; the whole text when no rate unit ends it.
RateSplit kn_split_rate_unit(std::string_view text);
std::optional<std::string> kn_money_number_words(std::string_view text);

} // namespace tavro::normaliser::kn
