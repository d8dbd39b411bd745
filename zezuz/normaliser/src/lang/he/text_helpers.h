#pragma once
// Character and text tests several Hebrew readers share.

#include "text/ascii_chars.h"

#include <string_view>

namespace tavro::normaliser::he {

// Calls each(piece) for every piece of the text between the separators, in
// order; false as soon as each refuses one.
template <class Each>
bool each_piece(std::string_view text, std::string_view separators, Each each)
{
    std::size_t from = 0;
    while (true) {
        const std::size_t cut = text.find_first_of(separators, from);
        if (!each(text.substr(from, cut == std::string_view::npos ? std::string_view::npos : cut - from)))
            return false;
        if (cut == std::string_view::npos)
            return true;
        from = cut + 1;
    }
}

} // namespace tavro::normaliser::he
