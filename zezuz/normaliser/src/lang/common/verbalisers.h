#pragma once
// Token verbalisers that several languages install unchanged: the integer
// of an ordinal, the telephone number, and plain words with day-month-year
// dates.

#include "tag/token_text.h"

#include <optional>
#include <string>

namespace tavro::normaliser {

// Exactly one field, integer, with a non-empty value holding no double
// quote: that value.
std::optional<std::string> integer_field(const FieldList& fields);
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
