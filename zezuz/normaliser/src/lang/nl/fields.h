#pragma once
// The token texts the Dutch tagger writes: every reading is spoken words in
// one name field (no-break spaces between the words) or one date field; a
// spoken prefix word ("ongeveer" for "~") stands in a name token of its
// own before the reading, written into the same candidate text as
// `name: "ongeveer" } tokens { ...`, which the core parses as two items.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::nl {

// name: "words" with every space as U+00A0; empty for words that cannot
// stand in a field (none of the readers' words).
std::string nl_name_field(std::string_view words);
// The token text with the prefix word's name token before it, or unchanged.
std::string nl_prefixed_tokens(std::optional<std::string_view> prefix, std::string token_text);
// date { year: "y" month: "m" day: "d" }, read back day, month, year.
std::string nl_date_field(std::string_view day, std::string_view month, std::string_view year);

// The pieces between spaces, "-", "." and "/", empty ones included.
std::vector<std::string_view> nl_split_word_parts(std::string_view text);

} // namespace tavro::normaliser::nl
