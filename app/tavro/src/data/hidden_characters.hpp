#pragma once

// Characters that a name must not carry into a title or a folder: controls
// move the cursor, ring or start terminal sequences, and the marks that
// embed, override or isolate a direction make a name read as another one
// ("gnp.md" after U+202E reads "dm.png").
namespace tavro::data {

inline bool isControlCharacter(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

inline bool isDirectionControl(char16_t c) { return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069); }

}  // namespace tavro::data
