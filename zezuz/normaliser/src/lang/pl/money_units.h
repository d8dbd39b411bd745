#pragma once
// What the money and measure taggers share: amounts of money read with
// their major and minor units in the right plural form, multipliers,
// per-unit endings, the feminine units, and the row look-ups by character.

#include "lang/pl/math_readings.h"
#include "text/word_table.h"

#include <string_view>
#include <utility>
#include <vector>

namespace tavro::normaliser::pl {

// 1 (after one), 2 (after two to four) or 3, decided on the written
// characters: "12" gives 3, "22" and "1 002" give 2.
std::size_t pl_plural_form(std::string_view written);

// Readings of an amount in the currency of a row of seven texts.
Readings pl_money_readings(std::string_view amount, const TsvRow& currency);

struct PerUnitSplit {
    std::string_view rest;
    std::string_view ending; // " za godzinę", or empty
};
PerUnitSplit pl_split_per_unit(std::string_view span);

bool pl_is_feminine_unit(std::string_view symbol);

const std::vector<std::size_t>& pl_unit_rows_ending_with(char32_t c);
// The currency rows whose symbol begins with the span's first character or
// ends with its last, merged ascending without repeats.
std::vector<std::size_t> pl_currency_rows_for_span(std::string_view span);
bool pl_is_currency_start(char32_t c);

} // namespace tavro::normaliser::pl
