#pragma once
// Amounts with a decimal comma read as major and minor units ("12,50"
// beside a euro sign: twelve euro and fifty cents), or minor units alone
// ("0,50"), for one currency.

#include "lang/it/currency.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace tavro::normaliser::it {

// Appends a reading's fields to a token text.
using ItFieldWriter = std::function<void(std::string&)>;
// Receives each reading: its end, its weight over the base, its writer.
using ItAmountPush = std::function<void(std::size_t end, std::int64_t weight, const ItFieldWriter& writer)>;

// Reports the readings of the amount at start (a digit) for one currency.
void it_money_read_units(std::span<const char32_t> chars, std::size_t start, const CurrencyUnitRow& row,
                         const ItAmountPush& push);

} // namespace tavro::normaliser::it
