#pragma once
// What the span proposer asks of the telephone reader.

#include <span>
#include <string_view>

namespace tavro::normaliser::te {

// The keywords (card and PIN lists) that begin with the first code point of
// text, in list order; empty when none does.
std::span<const std::string_view> te_phone_keywords_for(std::string_view text);
// Whether a code point ends some keyword.
bool te_is_phone_keyword_ending(char32_t c);
// A non-empty word without digits and without whitespace.
bool te_is_plain_word(std::string_view word);

} // namespace tavro::normaliser::te
