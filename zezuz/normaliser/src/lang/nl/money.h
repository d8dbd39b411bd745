#pragma once
// Dutch amounts of money: a currency of nl_currencies() before or after the
// amount ("€12,50", "12,50 EUR"), cents, "5k" and "€1,5m", prices per
// period ("€10/uur"), and at span level the minus and range forms.

#include "lang/nl/reading.h"

#include <string_view>

namespace tavro::normaliser::nl {

Readings nl_money_readings(std::string_view text);
Readings nl_money_amount_readings(std::string_view amount, std::string_view major, std::string_view minor,
                                  bool m_allowed, bool k_allowed);
// Whether the text is a leading part of a written currency ("C", "CA", "CA$").
bool nl_currency_prefix(std::string_view text);
bool nl_is_currency(std::string_view text);

// The span-level readings: a capital letter or money sign must be present.
bool nl_money_trigger(std::string_view text);
Readings nl_money_span_readings(std::string_view text);

} // namespace tavro::normaliser::nl
