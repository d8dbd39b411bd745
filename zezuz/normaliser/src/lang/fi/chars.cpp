#include "lang/fi/chars.h"

#include "text/unicode_classes.h"

namespace tavro::normaliser::fi {

bool fi_is_letter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return is_alphabetic(c);
}

bool fi_is_whitespace(char32_t c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == 0xA0;
}

} // namespace tavro::normaliser::fi
