#pragma once
// Character classes the Bengali readers and the tagger test.

#include "lang/common/code_points.h"
#include "text/utf8.h"

#include <string>
#include <string_view>

namespace tavro::normaliser::bn {

// Any character of the Bengali block, digits included.
inline bool bn_is_bengali_char(char32_t c)
{
    return c >= U'\u0980' && c <= U'\u09FF';
}

// A character of the Bengali block that is no digit.
inline bool bn_is_bengali_letter(char32_t c)
{
    return bn_is_bengali_char(c) && !(c >= U'০' && c <= U'৯');
}

} // namespace tavro::normaliser::bn
