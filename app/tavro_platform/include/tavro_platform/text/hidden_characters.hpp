#pragma once

#include "tavro_platform/text/utf16.hpp"

#include <string>
#include <string_view>

// Characters that a name must not carry into a title or a folder: controls
// move the cursor, ring or start terminal sequences, and the marks of
// direction (those that embed, override or isolate one, and the marks that
// set one unseen) make a name read as another one ("gnp.md" after U+202E
// reads "dm.png"; "a\u200fb.md" looks as "ab.md" does).
namespace tavro::platform {

inline bool isControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

inline bool isDirectionControl(char16_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// A name of dots alone, as "." and ".." are (spaces between them aside),
// names no file of the author's.
inline bool isOnlyDots(std::u16string_view name) {
  return name.find(u'.') != std::u16string_view::npos && name.find_first_not_of(u". ") == std::u16string_view::npos;
}

// The text as a line an author can read: controls become spaces and the
// marks of direction are left out.
inline std::u16string readableLine(std::u16string_view text) {
  std::u16string line;
  line.reserve(text.size());
  for (const char16_t c : text) {
    if (isDirectionControl(c)) continue;
    line += isControlCharacter(c) ? u' ' : c;
  }
  return line;
}

// A UTF-8 name, such as a file's, as such a line.
inline std::string readableLine(std::string_view utf8) { return toUtf8(readableLine(toUtf16(utf8))); }

}  // namespace tavro::platform
