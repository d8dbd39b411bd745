#pragma once
// Indonesian verbalisers: a token's fields, already in words, ordered and
// joined with the few connecting words ("pukul", "lewat", "menit", "koma").

#include "language.h"
#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::id {

std::optional<std::string> id_verbalize_token(const FieldList& fields);
std::optional<std::string> id_verbalize_sentence(const Language& language, const TokenItems& items);
// cardinal, ordinal, decimal and fraction fields; none for another class
// or fields out of place.
std::optional<std::string> id_verbalize_number_class(std::string_view number_class, const FieldList& fields);

} // namespace tavro::normaliser::id
