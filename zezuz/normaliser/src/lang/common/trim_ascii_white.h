#pragma once
// ASCII white space (tab, line feed, carriage return, space) trimmed at both
// ends of a text.

#include <string_view>

namespace tavro::normaliser {

// The text without tabs, line feeds, carriage returns and spaces at its ends.
inline std::string_view trim_ascii_white(std::string_view text)
{
    const auto white = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && white(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && white(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace tavro::normaliser
