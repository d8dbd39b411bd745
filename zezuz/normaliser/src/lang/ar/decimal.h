#pragma once
// Numbers with a decimal separator ("1.5", "١٫٥", "12,5 مليون"): the whole
// part as a cardinal, the fraction as tenths to ten-thousandths, and an
// optional quantity word after the number.

#include "lang/ar/module.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::ar {

extern const ArModule decimal_module;

// Optional negative, integer_part, fractional_part, optional quantity.
std::optional<std::string> ar_decimal_verbalize(const FieldList& fields);

} // namespace tavro::normaliser::ar
