#pragma once
// The words right before and after a place in a text of code points.

#include "text/ascii_chars.h"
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

// Whether text, lowered, is lower (a word of a list written in lower case).
inline bool lowered_equals(std::u32string_view text, std::u32string_view lower)
{
    if (text.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < text.size(); ++i)
        if (lowercase_of(text[i]).value_or(text[i]) != lower[i])
            return false;
    return true;
}

// Whether that word, lowered, is one of words ("am" in "Am 24.12"): a day
// and month after such a word stand where a date does.
inline bool word_one_space_before_is(std::span<const char32_t> chars, std::size_t at,
                                     std::span<const std::u32string_view> words)
{
    const std::u32string_view word = word_one_space_before(chars, at);
    for (const std::u32string_view listed : words)
        if (!word.empty() && lowered_equals(word, listed))
            return true;
    return false;
}

// Whether one of phrases, lowered, ends one space before at as words of
// their own ("the deadline is" before "6/30").
inline bool phrase_one_space_before_is(std::span<const char32_t> chars, std::size_t at,
                                       std::span<const std::u32string_view> phrases)
{
    if (at < 2 || at > chars.size() || chars[at - 1] != U' ')
        return false;
    for (const std::u32string_view phrase : phrases) {
        if (phrase.size() + 1 > at)
            continue;
        const std::size_t start = at - 1 - phrase.size();
        if (lowered_equals({chars.data() + start, phrase.size()}, phrase) &&
            (start == 0 || !is_alphabetic(chars[start - 1])))
            return true;
    }
    return false;
}

// Whether word, lowered, stands at text[at] as a word of its own.
inline bool lowered_word_at(std::span<const char32_t> chars, std::size_t at, std::u32string_view word)
{
    const std::size_t end = at + word.size();
    return end <= chars.size() && lowered_equals({chars.data() + at, word.size()}, word) &&
           (end == chars.size() || !(is_alphabetic(chars[end]) || is_ascii_digit(chars[end])));
}

// Whether one of phrases, lowered, stands one space after at as words of
// their own with no figure after them ("de" in "1/3 de los", "hora" in
// "1/2 hora."; not "de" in "31.1 de 2024").
inline bool phrase_one_space_after_is(std::span<const char32_t> chars, std::size_t at,
                                      std::span<const std::u32string_view> phrases)
{
    if (at >= chars.size() || chars[at] != U' ')
        return false;
    for (const std::u32string_view phrase : phrases) {
        const std::size_t end = at + 1 + phrase.size();
        if (lowered_word_at(chars, at + 1, phrase) &&
            (end + 1 >= chars.size() || chars[end] != U' ' || !is_ascii_digit(chars[end + 1])))
            return true;
    }
    return false;
}

} // namespace tavro::normaliser
