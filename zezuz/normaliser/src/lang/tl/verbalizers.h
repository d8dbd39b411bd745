#pragma once
// Spoken Tagalog from token fields: plain words as written and each class
// token (cardinal, decimal, fraction, ordinal, money, measure, date, time,
// telephone, electronic) from values that already hold Tagalog words.

#include "language.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::tl {

std::optional<std::string> tl_verbalize_token(const FieldList& fields);
std::optional<std::string> tl_verbalize_sentence(const Language& language, const TokenItems& items);
std::optional<std::string> tl_verbalize_class(std::string_view name, const FieldList& fields);
// An address part spoken sign by sign: digits as words, domain endings
// whole, a protocol letter by letter.
std::string tl_say_address_part(std::string_view text, bool domain, bool protocol);

} // namespace tavro::normaliser::tl
