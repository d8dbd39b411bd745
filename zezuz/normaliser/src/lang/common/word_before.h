#pragma once
// The word right before a place in a text of code points.

#include "text/unicode_classes.h"

#include <cstddef>
#include <span>
#include <string_view>

namespace tavro::normaliser {

// The letters of the word that ends one space before at ("aperto" in
// "aperto 9-17" before the 9), empty where no such word stands there.
inline std::u32string_view word_one_space_before(std::span<const char32_t> chars, std::size_t at)
{
    if (at < 2 || at > chars.size() || chars[at - 1] != U' ')
        return {};
    std::size_t start = at - 1;
    while (start > 0 && is_alphabetic(chars[start - 1]))
        --start;
    return {chars.data() + start, at - 1 - start};
}

// Whether that word, lowered, is one of words ("am" in "Am 24.12"): a day
// and month after such a word stand where a date does.
inline bool word_one_space_before_is(std::span<const char32_t> chars, std::size_t at,
                                     std::span<const std::u32string_view> words)
{
    const std::u32string_view word = word_one_space_before(chars, at);
    for (const std::u32string_view listed : words) {
        bool same = !word.empty() && listed.size() == word.size();
        for (std::size_t i = 0; same && i < word.size(); ++i)
            same = lowercase_of(word[i]).value_or(word[i]) == listed[i];
        if (same)
            return true;
    }
    return false;
}

} // namespace tavro::normaliser
