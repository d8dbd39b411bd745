#pragma once
// Whether a word stands at a place in a text of code points.

#include <span>
#include <string_view>

namespace tavro::normaliser {

// Whether word stands in chars from pos on, wholly inside chars; never from a
// pos past the end.
inline bool holds_at(std::span<const char32_t> chars, std::size_t pos, std::u32string_view word)
{
    return pos <= chars.size() && chars.size() - pos >= word.size() &&
           std::u32string_view(chars.data() + pos, word.size()) == word;
}

} // namespace tavro::normaliser
