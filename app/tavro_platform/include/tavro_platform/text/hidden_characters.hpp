#pragma once

#include <string>
#include <string_view>

// Characters that a name must not carry into a title or a folder: controls
// move the cursor, ring or start terminal sequences, and the marks that
// embed, override or isolate a direction make a name read as another one
// ("gnp.md" after U+202E reads "dm.png").
namespace tavro::platform {

inline bool isControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

inline bool isDirectionControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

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

}  // namespace tavro::platform
