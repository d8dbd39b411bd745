#pragma once
// Edits of spoken text that the Spanish readers and verbalisers share.

#include <string>
#include <string_view>
#include <vector>

namespace tavro::normaliser::es {

// Every from becomes to, left to right; a to that holds from is not read
// again.
inline void es_replace_all(std::string& text, std::string_view from, std::string_view to)
{
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The no-break spaces that keep a spoken unit one word become plain spaces.
inline std::string es_spaces_for_no_break(std::string text)
{
    es_replace_all(text, "\u00A0", " ");
    return text;
}

inline std::string es_join_words(const std::vector<std::string>& words)
{
    std::string out;
    for (const std::string& w : words) {
        if (!out.empty())
            out += ' ';
        out += w;
    }
    return out;
}

} // namespace tavro::normaliser::es
