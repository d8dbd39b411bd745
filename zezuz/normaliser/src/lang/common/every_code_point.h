#pragma once
// Whether every code point of a UTF-8 text passes a test, which many
// readers ask of a span's parts (a label of letters and digits, a number of
// digits and separators).

#include "text/utf8.h"

#include <string_view>

namespace tavro::normaliser {

// Reads the text in place as decode_at reads it; true for the empty text.
// The test may count or collect what it sees: it is called in order, and
// not again after it first answers false.
template <class Test>
bool every_code_point(std::string_view text, Test&& test)
{
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 0;
        if (!test(decode_at(text, i, length)))
            return false;
        i += length;
    }
    return true;
}

} // namespace tavro::normaliser
