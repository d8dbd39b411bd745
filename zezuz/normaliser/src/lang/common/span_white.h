#pragma once
// The white space readers step over inside a span, and a text without it at
// its start or its end.

#include <string_view>

namespace tavro::normaliser {

// Tab, line feed, carriage return, space and no-break space.
constexpr bool is_span_white(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0';
}

inline std::string_view trim_leading_span_white(std::string_view text)
{
    while (!text.empty()) {
        if (text.front() == ' ' || text.front() == '\t' || text.front() == '\n' || text.front() == '\r')
            text.remove_prefix(1);
        else if (text.starts_with("\u00A0"))
            text.remove_prefix(2);
        else
            break;
    }
    return text;
}

inline std::string_view trim_trailing_span_white(std::string_view text)
{
    while (!text.empty()) {
        if (text.back() == ' ' || text.back() == '\t' || text.back() == '\n' || text.back() == '\r')
            text.remove_suffix(1);
        else if (text.ends_with("\u00A0"))
            text.remove_suffix(2);
        else
            break;
    }
    return text;
}

} // namespace tavro::normaliser
