#pragma once
// Whether a text holds the white space readers step over inside a span.

#include <string_view>

namespace tavro::normaliser {

// A tab, line feed, carriage return, space or no-break space anywhere in
// the text.
inline bool holds_span_white(std::string_view text)
{
    return text.find_first_of("\t\n\r ") != std::string_view::npos || text.find("\u00A0") != std::string_view::npos;
}

} // namespace tavro::normaliser
