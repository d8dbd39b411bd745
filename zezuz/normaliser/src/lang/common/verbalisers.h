#pragma once
// Token verbalisers that several languages install unchanged: the integer
// of an ordinal, the telephone number, and plain words with day-month-year
// dates; and the sign of a number as their own verbalisers read it.

#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser {

// Exactly one field, integer, with a non-empty value holding no double
// quote: that value.
std::optional<std::string> integer_field(const FieldList& fields);
// The optional field negative: whether it is there, holding "true"; none
// for any other value.
std::optional<bool> read_negative_flag(FieldCursor& cursor);
// The same field read as the words that say it: the minus word, or "" when
// there is no such field.
std::optional<std::string> minus_prefix(FieldCursor& cursor, std::string_view minus_word);
// A cardinal's fields: the optional negative, the string field integer and
// nothing after it, read as the minus word (when negative) and the integer.
std::optional<std::string> signed_integer(FieldCursor& cursor, std::string_view minus_word);
// The string field integer and nothing after it: its value.
std::optional<std::string> ordinal_integer(FieldCursor& cursor);

// Optional country_code, number_part, optional extension, in that order and
// nothing else; the number part loses its trailing spaces. Joined by spaces.
std::optional<std::string> verbalize_telephone(const FieldList& fields);

// A plain word (verbalize_plain_word), or exactly one date of exactly day,
// month and year in that order, each non-empty and holding no double quote,
// read as "day month year"; no-break spaces are read as spaces.
std::optional<std::string> basic_verbalize_token(const FieldList& fields);

} // namespace tavro::normaliser
