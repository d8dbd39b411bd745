#pragma once
// The white space readers step over inside a span.

namespace tavro::normaliser {

// Tab, line feed, carriage return, space and no-break space.
constexpr bool is_span_white(char32_t c)
{
    return c == U'\t' || c == U'\n' || c == U'\r' || c == U' ' || c == U'\u00A0';
}

} // namespace tavro::normaliser
