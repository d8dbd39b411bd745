/*
 * Finds where runs of digits, numbers and blanks end, copies stretches of the sentence into
 * strings, and tests forms and span ends for the taggers. The run scans return pos itself when
 * nothing matches and stop at the sentence's end, where peek gives 0.
 */
#include "lang/en/text_scan.h"

#include "lang/common/span_white.h"
#include "text/ascii_chars.h"
#include "text/utf8.h"

namespace tavro::normaliser::en {

bool form_allowed(std::uint8_t form)
{
    const std::uint8_t filter = reading_mode().form;
    return filter == 0 || filter == form;
}

std::size_t digit_run_end(Chars chars, std::size_t pos)
{
    while (is_ascii_digit(peek(chars, pos)))
        ++pos;
    return pos;
}

std::size_t number_run_end(Chars chars, std::size_t pos)
{
    const std::size_t limit = pos + max_number_run;
    while (pos < limit && (is_ascii_digit(peek(chars, pos)) || peek(chars, pos) == ','))
        ++pos;
    return pos;
}

std::size_t skip_blanks(Chars chars, std::size_t pos)
{
    while (is_span_white(peek(chars, pos)))
        ++pos;
    return pos;
}

std::string ascii_text(Chars chars, std::size_t from, std::size_t to)
{
    std::string s;
    // Guarded because to - from would wrap to a huge unsigned size if to lay before from.
    s.reserve(to > from ? to - from : 0);
    for (std::size_t i = from; i < to && i < chars.size(); ++i)
        s.push_back(chars[i] < 0x80 ? static_cast<char>(chars[i]) : '?');
    return s;
}

std::string utf8_text(Chars chars, std::size_t from, std::size_t to)
{
    std::string s;
    for (std::size_t i = from; i < to && i < chars.size(); ++i)
        append_utf8(s, chars[i]);
    return s;
}

bool en_span_end_ok(Chars chars, std::size_t pos)
{
    // The size check must stand before en_is_boundary, which throws for a position past the
    // sentence; pos equal to the size is a boundary.
    return wanted_end_allows(static_cast<std::uint32_t>(pos)) && pos <= chars.size() && en_is_boundary(chars, pos);
}

} // namespace tavro::normaliser::en
