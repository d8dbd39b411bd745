#pragma once
// Bengali token verbalisers: the number words are already in the fields, so
// these check the fields and their order and add the joining words.

#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser::bn {

std::optional<std::string> bn_verbalize_cardinal(const FieldList& fields);
std::optional<std::string> bn_verbalize_decimal(const FieldList& fields);
std::optional<std::string> bn_verbalize_fraction(const FieldList& fields);
std::optional<std::string> bn_verbalize_time(const FieldList& fields);
std::optional<std::string> bn_verbalize_money(const FieldList& fields);
std::optional<std::string> bn_verbalize_measure(const FieldList& fields);
std::optional<std::string> bn_verbalize_electronic(const FieldList& fields);
std::optional<std::string> bn_verbalize_roman(const FieldList& fields);
std::optional<std::string> bn_verbalize_date(const FieldList& fields);
// One tokens item: its class's verbaliser, plain words as written.
std::optional<std::string> bn_verbalize_token(const FieldList& fields);

} // namespace tavro::normaliser::bn
