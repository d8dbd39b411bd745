#pragma once
// The Portuguese token verbalisers. The taggers already wrote the number
// words; these join fields with the little words ("menos", "vírgula", "e",
// "de", "horas"), make words feminine where the noun asks, and spell
// electronic addresses.

#include "tag/token_text.h"

#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser::pt {

// One tokens item: a plain word (name) or one class with its fields.
std::optional<std::string> pt_verbalize_token(const FieldList& fields);
// Fields a tagger wrote without spaces between them (one parsed value
// holding `"key: "`) split back into fields of their own.
FieldList pt_split_glued_fields(const FieldList& fields);
bool pt_field_has_quote(const TokenField& field);

// The value of the field at the cursor when its key is key, it is quoted
// (possibly empty) and holds no double quote; the cursor moves past it.
std::optional<std::string_view> pt_next_field(FieldCursor& cursor, std::string_view key);
// Whether the field at the cursor has key.
bool pt_next_key_is(const FieldCursor& cursor, std::string_view key);
bool pt_at_end(const FieldCursor& cursor);

std::optional<std::string> pt_cardinal_fields(FieldCursor& cursor, bool feminine);
std::optional<std::string> pt_verbalize_cardinal(const FieldList& fields);
std::optional<std::string> pt_verbalize_decimal(FieldCursor& cursor);
std::optional<std::string> pt_verbalize_fraction(FieldCursor& cursor);
std::optional<std::string> pt_verbalize_measure(const FieldList& fields);
std::optional<std::string> pt_verbalize_ordinal(const FieldList& fields);
std::optional<std::string> pt_verbalize_date(const FieldList& fields);
std::optional<std::string> pt_verbalize_time(const FieldList& fields);
std::optional<std::string> pt_verbalize_money(const FieldList& fields);
std::optional<std::string> pt_verbalize_electronic(const FieldList& fields);

} // namespace tavro::normaliser::pt
