/*
 * Tests for the four characters of the ordinal head, "ứ" being one code point.
 */
#include "lang/vi/taggers/base.h"

namespace tavro::normaliser::vi {

bool vi_has_ordinal_head(std::span<const char32_t> chars, std::size_t pos)
{
    // pos is bounded first, or the unsigned subtraction could wrap.
    return pos < chars.size() && chars.size() - pos >= 4 && holds_at(chars, pos, U"th\u1EE9 ");
}

} // namespace tavro::normaliser::vi
