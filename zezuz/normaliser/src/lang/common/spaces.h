#pragma once
// Plain spaces (U+0020) in a text: trimmed at its start or its end, written
// as no-break spaces, or put between words.

#include <string>
#include <string_view>

namespace tavro::normaliser {

inline std::string_view trim_leading_spaces(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    return text;
}

inline std::string_view trim_trailing_spaces(std::string_view text)
{
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// The text with every plain space written as a no-break space (U+00A0), as
// a field value holds the words of one name, unit or reading.
inline std::string no_break_spaces(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == ' ')
            out += "\u00A0";
        else
            out += c;
    }
    return out;
}

// The words, a space between each and the next; a space follows only what is
// already written, so an empty word at the start adds none.
template <class Words>
std::string join_with_spaces(const Words& words)
{
    std::string out;
    for (const auto& word : words) {
        if (!out.empty())
            out += ' ';
        out += word;
    }
    return out;
}

} // namespace tavro::normaliser
