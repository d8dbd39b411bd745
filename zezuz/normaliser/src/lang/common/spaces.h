#pragma once
// A text without the plain spaces (U+0020) at its start or its end.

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

} // namespace tavro::normaliser
