#pragma once
// ASCII letters in a text of any script.

#include <string>
#include <string_view>

namespace tavro::normaliser {

// The text with A to Z written as a to z and every other byte as it was.
inline std::string ascii_lower(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Whether text is one or more of A to Z and a to z and nothing else.
inline bool is_ascii_word(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')))
            return false;
    return true;
}

} // namespace tavro::normaliser
