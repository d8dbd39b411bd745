#pragma once
// A number read digit by digit.

#include "lang/common/append_word.h"
#include "text/ascii_chars.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavro::normaliser {

// Each of one or more ASCII digits spoken as its word in words (indexed by
// the digit's value), a space between; none for an empty text or one with
// anything else in it.
template <class Words>
std::optional<std::string> spoken_digits(std::string_view digits, const Words& words)
{
    if (!is_ascii_digits(digits))
        return std::nullopt;
    std::string out;
    for (const char c : digits)
        append_word(out, words[static_cast<std::size_t>(c - '0')]);
    return out;
}

} // namespace tavro::normaliser
