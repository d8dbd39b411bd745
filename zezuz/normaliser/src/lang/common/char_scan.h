#pragma once
// The next place in a text of code points holding a character of a class,
// found sixteen characters at a time: the linear passes over a sentence jump
// from one digit (or capital) to the next instead of asking at every
// character.

#include <cstdint>
#include <span>

namespace tavro::normaliser {

// The first position at or after from whose character passes test, or the
// text's size. test must be branch-free (a comparison or a few joined with
// | and &), so that the blocks are tested in vector registers.
template <class Test>
std::size_t next_char_of(std::span<const char32_t> chars, std::size_t from, Test test)
{
    constexpr std::size_t block = 16;
    std::size_t i = from;
    for (; i + block <= chars.size(); i += block) {
        std::uint32_t any = 0;
        const char32_t* p = chars.data() + i;
        for (std::size_t k = 0; k < block; ++k)
            any |= test(p[k]) ? 1u : 0u;
        if (any != 0)
            break;
    }
    while (i < chars.size() && !test(chars[i]))
        ++i;
    return i;
}

// '0' to '9'.
inline bool ascii_digit_at(char32_t c) { return static_cast<std::uint32_t>(c) - U'0' < 10u; }

// The first ASCII digit at or after from, or the text's size.
inline std::size_t next_ascii_digit(std::span<const char32_t> chars, std::size_t from)
{
    return next_char_of(chars, from, ascii_digit_at);
}

} // namespace tavro::normaliser
