#pragma once
// Amounts of money with a currency sign, code or Arabic abbreviation before
// or after them ("$5", "5 USD", "1,000 ج.م", "$5.25", "$0.50").

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ar {

extern const ArModule money_module;

std::optional<std::string> ar_verbalize_money(const FieldList& fields);

// The spoken name of a currency key: the first equal row of the sign and
// code table, then of the Arabic abbreviations ("$" gives "دولار").
std::optional<std::string> ar_currency_name(std::string_view key);

} // namespace tavro::normaliser::ar
