#pragma once
// Tagalog money: amounts with a currency sign or code before or after them
// ("₱1,500.50", "100 PHP", "US$5", "₱2.5M", "50¢", "₱50/kg") and ranges of
// two amounts ("₱100 - ₱200"), read into money token texts.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::tl {

// The money token texts a text reads as, in the order of the currency
// rows, then cents written alone; empty when it is no amount.
std::vector<std::string> tl_money_candidates(std::string_view text);

// The fields of one money token for an amount ("1,500.50", "2.5M",
// "100-200"), its spoken currency and whether the sign stood before the
// amount; none when the amount is no number.
std::optional<std::string> tl_money_body(std::string_view amount, std::string_view currency, bool sign_before);

// Three tokens for every split of the text at a dash whose both sides read
// as money: the left amount, "hanggang" and the right amount.
std::vector<std::string> tl_money_range_texts(std::string_view text);

// Whether some currency sign or code begins the text.
bool tl_starts_with_currency(std::string_view text);
// Whether the text is a currency sign or code.
bool tl_is_currency_key(std::string_view text);

} // namespace tavro::normaliser::tl
