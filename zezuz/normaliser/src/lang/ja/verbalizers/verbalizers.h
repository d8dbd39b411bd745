#pragma once
// The Japanese verbalisers. The readers already write every number in
// kanji, so a token's words are its field values in spoken order, with
// only 点, 分の, ルート and the joiner of a whole part added.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::ja {

// One token's fields: its words, or none when the token has no shape of
// the list below.
std::optional<std::string> ja_verbalize_token(const FieldList& fields);
// Appends one token's words to out; on failure out is cut back to its
// length at entry and the result is false.
bool ja_verbalize_fields(const FieldList& fields, std::string& out);
// Every item's words, in the first field order that speaks, joined with
// nothing between them; none when an item speaks in no order.
std::optional<std::string> ja_verbalize_sentence(const TokenItems& items);

// The class verbalisers: the nested fields of the class field, appended to
// out; false when the fields have another shape (out may then hold part).
bool ja_verbalize_date(const FieldList& fields, std::string& out);
bool ja_verbalize_time(const FieldList& fields, std::string& out);
bool ja_verbalize_fraction(const FieldList& fields, std::string& out);
// A number that may start with √, said ルート.
bool ja_verbalize_root_number(std::string_view value, std::string& out);

} // namespace tavro::normaliser::ja
