#pragma once

// Word characters by the Unicode character database that GLib carries:
// letters of every kind (general categories L*) and numbers (N*).
namespace tavro::platform {

bool isWordCharacterBeyondAscii(char32_t c);

// Most text is ASCII, where only letters and digits are word characters;
// asking for the Unicode category costs far more.
inline bool isWordCharacter(char32_t c) {
  if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z') || (c >= U'0' && c <= U'9');
  return isWordCharacterBeyondAscii(c);
}

}  // namespace tavro::platform
