#pragma once
// Speaking Swedish token text: one token, and a sentence of token groups
// whose commonest one-field groups are spoken directly.

#include "language.h"

#include <optional>
#include <string>

namespace tavro::normaliser::sv {

std::optional<std::string> sv_verbalize_token(const FieldList& fields);
std::optional<std::string> sv_verbalize_sentence(const Language& language, const TokenItems& items);

// The class verbalisers, each over the fields of its class group.
std::optional<std::string> sv_verbalize_cardinal(const FieldList& fields);
std::optional<std::string> sv_verbalize_decimal(const FieldList& fields);
std::optional<std::string> sv_verbalize_fraction(const FieldList& fields);
std::optional<std::string> sv_verbalize_date(const FieldList& fields);
std::optional<std::string> sv_verbalize_time(const FieldList& fields);
std::optional<std::string> sv_verbalize_money(const FieldList& fields);
std::optional<std::string> sv_verbalize_measure(const FieldList& fields);
std::optional<std::string> sv_verbalize_electronic(const FieldList& fields);
std::optional<std::string> sv_verbalize_telephone(const FieldList& fields);

} // namespace tavro::normaliser::sv
