#pragma once
// The Italian token verbaliser: the taggers write numbers as words already,
// so the verbalisers arrange them and add "meno", "virgola", "e" and "di".

#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::it {

std::optional<std::string> it_verbalize_token(const FieldList& fields);
std::optional<std::string> it_verbalize_time(const FieldList& fields);
std::optional<std::string> it_verbalize_money(const FieldList& fields);
// Reads negative, integer_part, fractional_part and quantity from the
// cursor; " di" follows a quantity word when asked (an amount of money).
std::optional<std::string> it_verbalize_decimal(FieldCursor& cursor, bool di_after_quantity);

} // namespace tavro::normaliser::it
