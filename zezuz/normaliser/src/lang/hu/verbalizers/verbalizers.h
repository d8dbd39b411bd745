#pragma once
// The Hungarian verbalisers. The taggers already wrote every number as
// Hungarian words; these put the fields in speaking order and add the few
// fixed words ("mínusz", "egész", "és", "óra", "perc", "másodperc").

#include "language.h"
#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::hu {

std::optional<std::string> hu_verbalize_token(const FieldList& fields);
std::optional<std::string> hu_verbalize_sentence(const Language& language, const TokenItems& items);

std::optional<std::string> hu_verbalize_cardinal(const FieldList& fields);
std::optional<std::string> hu_verbalize_decimal(const FieldList& fields);
std::optional<std::string> hu_verbalize_fraction(const FieldList& fields);
std::optional<std::string> hu_verbalize_measure(const FieldList& fields);
std::optional<std::string> hu_verbalize_date(const FieldList& fields);
std::optional<std::string> hu_verbalize_money(const FieldList& fields);
std::optional<std::string> hu_verbalize_time(const FieldList& fields);
std::optional<std::string> hu_verbalize_electronic(const FieldList& fields);

// The value of a quoted field, or none for a nested field or a flag.
std::optional<std::string_view> quoted_value(const TokenField& field);

} // namespace tavro::normaliser::hu
