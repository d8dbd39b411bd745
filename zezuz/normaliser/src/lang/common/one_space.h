#pragma once
// One plain space (U+0020) next to a mark: the sides of a range dash or a
// sign are read without the space that sets the mark off.

#include <string_view>

namespace tavro::normaliser {

// The text without the one space it starts with, if it starts with one.
inline std::string_view drop_one_leading_space(std::string_view text)
{
    return text.starts_with(' ') ? text.substr(1) : text;
}

// The text without the one space it ends with, if it ends with one.
inline std::string_view drop_one_trailing_space(std::string_view text)
{
    return text.ends_with(' ') ? text.substr(0, text.size() - 1) : text;
}

// The text before an ending it has (a unit, a sign), without the one space
// that may stand before that ending.
inline std::string_view before_ending(std::string_view text, std::string_view ending)
{
    return drop_one_trailing_space(text.substr(0, text.size() - ending.size()));
}

} // namespace tavro::normaliser
