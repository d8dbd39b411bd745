#pragma once

#include <cstddef>
#include <string>
#include <string_view>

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

// A text as a sentence names it: past most characters, cut there and "…"
// put in place of the rest, so that a title of thousands of letters makes
// a sentence one can read.
inline std::string shownInSentence(std::string_view utf8, std::size_t most = 60) {
  std::size_t end = 0;
  for (std::size_t shown = 0; end < utf8.size() && shown < most; ++shown) {
    ++end;
    while (end < utf8.size() && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80) ++end;
  }
  return std::string(utf8.substr(0, end)) + (end < utf8.size() ? "…" : "");
}

}  // namespace tavro::platform
