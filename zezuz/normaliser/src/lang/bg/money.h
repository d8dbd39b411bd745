#pragma once
// Bulgarian money: amounts with a currency sign, code or word before or
// after them, cents, negative lev amounts, prices per hour or kilogram,
// thousands and millions of dollars or euros, and ranges of amounts.

#include "lang/bg/numeric.h"

#include <utility>

namespace tavro::normaliser::bg {

enum class BgCurrency : std::uint8_t { none, lev, stot, eur, usd, gbp, rub, jpy };

// A plain lev or stotinki amount: the digits and the currency.
std::optional<std::pair<std::string, BgCurrency>> bg_quick_money(std::string_view span);
// The amount and the currency word that agrees with it.
std::optional<std::string> bg_money_words(std::string_view amount, BgCurrency currency);
// Two digits of cents in stotinki (lev) or cents.
std::optional<std::string> bg_cents_words(std::string_view two_digits, bool lev);
bool bg_ends_with_lev_unit(std::string_view text);
// Every money reading of the text at its own cost.
BgReadings bg_money_reader(std::string_view span);

// No money reading is longer: an amount is a sign, a currency of up to eight
// characters on each side, a grouped number with cents and a price's unit
// (48 with their spaces), and a range of two ranges holds four of them and
// three spaced dashes.
inline constexpr std::size_t bg_longest_money = 4 * 48 + 3 * 3;
// Whether the span's characters let the money readers run.
bool bg_money_gate(char32_t first, char32_t last, bool money_mark);
// The lazy plain amount, or the range and whole-span candidates.
void bg_money_readers(std::string_view span, std::uint32_t end, std::vector<SpanCandidate>& out);
// The words of a lazy money candidate; none leaves it empty.
std::optional<std::string> bg_money_render(std::string_view span);

} // namespace tavro::normaliser::bg
