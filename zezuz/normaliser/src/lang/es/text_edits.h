#pragma once
// Edits of spoken text that the Spanish readers and verbalisers share.

#include "text/replace.h"
#include "lang/common/spaces.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::es {

// The no-break spaces that keep a spoken unit one word become plain spaces.
inline std::string es_spaces_for_no_break(std::string text)
{
    replace_all(text, "\u00A0", " ");
    return text;
}

inline std::string es_join_words(const std::vector<std::string>& words)
{
    return join_with_spaces(words);
}

} // namespace tavro::normaliser::es
