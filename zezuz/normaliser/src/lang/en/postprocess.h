#pragma once
// The last tidy-up of a spoken English sentence: no space after an opening
// bracket or before closing punctuation, quotation marks paired and pulled
// onto the words they enclose, a doubled backquote as a double quote, and a
// split possessive joined (John ' s → John's).

#include <span>
#include <string>
#include <string_view>

namespace tavro::normaliser::en {

std::string en_postprocess(std::string_view text);
bool en_closing_punct(char32_t c);
std::string en_join_possessive(std::span<const char32_t> chars);

} // namespace tavro::normaliser::en
