#pragma once
// Where a word starts and ends for taggers that read whole words first.

#include "lang/common/letters.h"
#include "lang/common/span_white.h"

#include <cstddef>
#include <optional>
#include <span>

namespace tavro::normaliser {

// The end of the word that starts at pos: the first span white space after
// it, or the text's end. None past the text or inside a word (right after a
// letter or digit of any script).
inline std::optional<std::size_t> word_end_from(std::span<const char32_t> chars, std::size_t pos)
{
    if (pos >= chars.size() || (pos > 0 && is_alnum_any_script(chars[pos - 1])))
        return std::nullopt;
    std::size_t end = pos;
    while (end < chars.size() && !is_span_white(chars[end]))
        ++end;
    return end;
}

} // namespace tavro::normaliser
