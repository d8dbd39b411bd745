#pragma once

#include <cstddef>

namespace tavro::platform {

// The longest paragraph, in UTF-16 code units, that an import makes, a
// project opens or an edit leaves. Pango adds up the width of a
// paragraph's unbroken text in 32-bit units of 1/1024 pixel: past
// 2,097,152 pixels the sum wraps round, the whole paragraph is laid on one
// line with its letters drawn over each other, and laying out millions of
// them takes the program's memory and minutes of a core. A full-width
// character at the largest text size (36 points, 48 pixels) gets there at
// 43,690 characters, Latin prose there at about 95,000; this many lay out
// in every script at every size.
inline constexpr std::size_t kMaxParagraphLength = 40'000;

}  // namespace tavro::platform
