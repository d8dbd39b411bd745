#pragma once
// Spoken words written one after another into one text.

#include <string>
#include <string_view>

namespace tavro::normaliser {

// The word after what out holds, a space between them; the first word of an
// empty text has no space before it.
inline void append_word(std::string& out, std::string_view word)
{
    if (!out.empty())
        out += ' ';
    out += word;
}

} // namespace tavro::normaliser
