#pragma once
// The minus signs before a number: "-" and マイナス.

#include "lang/ja/chars.h"

namespace tavro::normaliser::ja {

inline constexpr std::u32string_view ja_minus_word = U"マイナス";

// Where the number after a sign at p starts; p when no sign is there.
inline std::size_t ja_after_sign(Chars chars, std::size_t p)
{
    if (chars[p] == U'-')
        return p + 1;
    if (ja_text_at(chars, p, ja_minus_word))
        return p + ja_minus_word.size();
    return p;
}

} // namespace tavro::normaliser::ja
