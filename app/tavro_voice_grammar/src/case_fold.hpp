#pragma once

#include <string>
#include <string_view>

namespace tavro::voice::detail {

// Lower case, one code point at a time, never changing a character's
// length: where the full lower case of a character is longer or shorter
// (U+0130 lower-cases to "i" and a combining dot), its first code point is
// taken when that has the right length, else the character is kept. So a
// position in the folded text is the same position in the original.
std::u16string foldKeepingLength(std::u16string_view text);

}  // namespace tavro::voice::detail
