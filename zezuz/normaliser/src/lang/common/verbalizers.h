#pragma once
// Token verbalisers that several languages install unchanged: the integer
// of an ordinal, the telephone number, and plain words with day-month-year
// dates; the sign of a number as their own verbalisers read it; and the
// choice of a language's verbaliser by the class of a token.

#include "tag/token_text.h"

#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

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

// A class of token, by the key of its one nested field, and the verbaliser
// of that field's children: a function of the list, or of a cursor at its
// start.
template <class Verbalize>
struct TokenClass {
    std::string_view key;
    Verbalize verbalize;
};

template <class Verbalize>
auto verbalize_class_fields(Verbalize verbalize, const FieldList& children)
{
    if constexpr (std::is_invocable_v<Verbalize, const FieldList&>) {
        return verbalize(children);
    } else {
        FieldCursor cursor{&children};
        return verbalize(cursor);
    }
}

// A token of exactly one nested field read by the verbaliser of its class
// in the table; none for any other token, or a class the table lacks.
template <class Classes>
auto verbalize_token_class(const FieldList& fields, const Classes& classes)
    -> decltype(verbalize_class_fields(std::begin(classes)->verbalize, fields))
{
    if (fields.size() != 1 || fields[0].kind != TokenField::Kind::nested)
        return std::nullopt;
    for (const auto& entry : classes)
        if (entry.key == fields[0].key)
            return verbalize_class_fields(entry.verbalize, fields[0].children);
    return std::nullopt;
}

// Optional country_code, number_part, optional extension, in that order and
// nothing else; the number part loses its trailing spaces. Joined by spaces.
std::optional<std::string> verbalize_telephone(const FieldList& fields);

// A plain word (verbalize_plain_word), or exactly one date of exactly day,
// month and year in that order, each non-empty and holding no double quote,
// read as "day month year"; no-break spaces are read as spaces.
std::optional<std::string> basic_verbalize_token(const FieldList& fields);

} // namespace tavro::normaliser
