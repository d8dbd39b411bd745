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

} // namespace tavro::normaliser
