#include "lang/vi/taggers/base.h"

namespace tavro::normaliser::vi {

bool vi_text_has(std::span<const char32_t> chars, std::size_t pos, std::u32string_view word)
{
    if (pos > chars.size() || chars.size() - pos < word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (chars[pos + i] != word[i])
            return false;
    return true;
}

bool vi_has_ordinal_head(std::span<const char32_t> chars, std::size_t pos)
{
    return chars.size() - pos >= 4 && vi_text_has(chars, pos, U"th\u1EE9 ");
}

} // namespace tavro::normaliser::vi
