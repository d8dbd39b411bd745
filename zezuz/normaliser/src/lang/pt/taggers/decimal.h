#pragma once
// Decimal numbers: a decimal comma read digit by digit after it, or a whole
// number followed by a quantity word ("3 mil", "1,5 milhões").

#include "lang/pt/graph_utils.h"

namespace tavro::normaliser::pt {

// The comma form: integer_part and fractional_part, two spaces apart.
std::optional<PtReading> pt_decimal_comma_fields(Chars text);
// The comma form, else the quantity form.
std::optional<PtReading> pt_decimal_fields(Chars text);
// An optional leading "-", then pt_decimal_fields: the decimal token text.
std::optional<PtReading> pt_decimal_token(Chars text);

} // namespace tavro::normaliser::pt
