#pragma once
// Odia measures and money: the unit and currency tables, the readings of a
// number with a unit or of an amount with a currency (cents, scale letters
// and words, rates such as per hour), ranges of two of them and
// dimensions such as 2×3.

#include "lang/or/numbers.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::odia {

// One row of the embedded tables: written form and spoken words (a
// currency's major and minor unit).
struct OrUnitRow {
    std::string written;
    std::string spoken;
};
struct OrCurrencyRow {
    std::string symbol;
    std::string major;
    std::string minor;
};

// The unit rows, in file order.
const std::vector<OrUnitRow>& or_unit_rows();
const std::vector<OrCurrencyRow>& or_currency_rows();
// Whether a character ends some unit's written form.
bool or_ends_some_unit(char32_t c);

std::vector<std::pair<std::string_view, std::string_view>> or_range_splits(std::string_view text);
OrReadings or_measure_readings(std::string_view text);
OrReadings or_money_amount_readings(std::string_view amount, std::string_view major, std::string_view minor);
OrReadings or_money_readings(std::string_view text);

// The readings the tagger pushes for a span as money, as a measure and as
// a fraction (duplicates kept, in the order made).
// Ranges and dimensions are read only when with_ranges is set.
OrReadings or_money_candidate_readings(std::string_view span, bool with_ranges = true);
OrReadings or_measure_candidate_readings(std::string_view span, bool with_ranges = true);

} // namespace tavro::normaliser::odia
