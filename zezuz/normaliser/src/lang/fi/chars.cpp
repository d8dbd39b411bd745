#include "lang/fi/chars.h"

#include "text/unicode_classes.h"

namespace tavro::normaliser::fi {

bool fi_is_letter(char32_t c)
{
    if (c < 0x80)
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    return is_alphabetic(c);
}

} // namespace tavro::normaliser::fi
