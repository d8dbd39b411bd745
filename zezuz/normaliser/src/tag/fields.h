#pragma once
// Writing and reading single fields of token text, shared by every
// language: plain words as a name field, quoted fields, items joined into
// one token text, and the small readers verbalisers use on field values.
//
// A quoted value ends at the first double quote followed by a space, so a
// value holding that pair cannot be written: the writers refuse it, and
// readers that copy text into a field test `quotable` while proposing, so
// that nothing they propose fails to render.

#include "tag/token_text.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser {

namespace field_key {
inline constexpr std::string_view name = "name";
inline constexpr std::string_view tokens = "tokens";
inline constexpr std::string_view integer = "integer";
inline constexpr std::string_view negative = "negative";
inline constexpr std::string_view date = "date";
inline constexpr std::string_view day = "day";
inline constexpr std::string_view month = "month";
inline constexpr std::string_view year = "year";
inline constexpr std::string_view country_code = "country_code";
inline constexpr std::string_view number_part = "number_part";
inline constexpr std::string_view protocol = "protocol";
inline constexpr std::string_view domain = "domain";
inline constexpr std::string_view username = "username";
inline constexpr std::string_view extension = "extension";
inline constexpr std::string_view preserve_order = "preserve_order";
} // namespace field_key

// Whether a value can stand between the quotes of a field: it holds no
// double quote followed by a space.
bool quotable(std::string_view value);
bool quotable(std::span<const char32_t> value);

// name: "words" with every space (U+0020) written as U+00A0; none for an
// unquotable value.
std::optional<std::string> name_field(std::string_view words);
// The same for written characters.
std::optional<std::string> name_field(std::span<const char32_t> words);
// key: "value"; none for an unquotable value.
std::optional<std::string> quoted_field(std::string_view key, std::string_view value);

// The token texts of several items as one: "a } tokens { b".
std::string join_tokens(std::span<const std::string> items);

// The text with every U+00A0 turned into a space.
std::string nbsp_to_space(std::string_view text);
// Appends the text with every U+00A0 turned into a space.
void split_on_nbsp(std::string& out, std::string_view text);
// Whether the text is exactly the one character c.
bool str_is_single_char(std::string_view text, char32_t c);

// A quoted value has one when not empty; a nested list when every field of
// it has one (an empty list does); any other field always has one.
bool field_has_value(const TokenField& field);

} // namespace tavro::normaliser
