#pragma once
// Norwegian readings of amounts of money: kroner, dollar and euro with their
// minor units, 22 other currencies in whole amounts (pund also with pence), magnitudes ("$5M"),
// prices per unit and ranges; and the indexes the tagger reads to tell where
// an amount may start and end.

#include "lang/nb/reading.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nb {

// Every reading of an amount, a price per unit or a range.
Texts nb_read_money(std::string_view text);
// The readings of one amount with its currency.
Texts nb_money_readings(std::string_view text);
// An amount with an optional minor part ("5,50", "100,-").
std::optional<std::string> nb_money_amount(std::string_view text, std::string_view major, std::string_view minor);
std::optional<std::string> nb_money_major(std::string_view text, std::string_view major);
bool nb_looks_like_money(std::string_view text);
bool nb_has_non_amount_byte(std::string_view bytes);

// The characters that may stand in a written amount.
struct NbMoneyChars {
    std::array<bool, 128> ascii{};
    std::vector<char32_t> others; // sorted, no repeats

    bool contains(char32_t c) const;
};
const NbMoneyChars& nb_money_chars();
// The texts an amount may end with whose last byte is `last`.
const std::vector<std::string>& nb_money_endings(unsigned char last);

} // namespace tavro::normaliser::nb
