#pragma once
// Readers the Tamil money and measure readings share: per-unit suffixes,
// amounts with a scale letter (5K, 2.5M), money amounts, the currency
// entries that may begin or end a text, and the money fields.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::ta {

struct RateSplit {
    std::string_view head;
    std::optional<std::string_view> phrase;
};

struct CurrencyCandidates {
    std::vector<std::uint32_t> by_first;
    std::vector<std::uint32_t> by_last;
};

RateSplit ta_split_rate_suffix(std::string_view text);
std::optional<std::string> ta_scaled_amount_words(std::string_view text);
bool ta_is_scaled_amount(std::string_view text);
bool ta_is_money_amount(std::string_view text);
std::optional<std::string> ta_amount_words(std::string_view text);
CurrencyCandidates ta_currency_candidates(std::string_view text);
// Both lists merged, ascending, each index once.
std::vector<std::uint32_t> ta_currency_union(std::string_view text);
// The right side of a range led by a currency, without the first plural
// written form of that currency that begins it (and one space after it).
std::string_view ta_drop_repeated_currency(std::string_view major, std::string_view right);
std::string ta_money_fields(bool currency_first, std::string_view major, std::string_view integer_words,
                            std::string_view negative, std::string_view extra, std::string_view rate);
// The money test the composite reader runs.
bool ta_is_money_text(std::string_view text);

} // namespace tavro::normaliser::ta
