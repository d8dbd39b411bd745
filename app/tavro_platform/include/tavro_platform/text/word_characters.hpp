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

// Unicode's punctuation and symbols (general categories P* and S*), as
// CommonMark counts punctuation next to emphasis.
bool isPunctuationOrSymbolBeyondAscii(char32_t c);
inline bool isPunctuationOrSymbol(char32_t c) {
  if (c < 0x80)
    return (c >= 0x21 && c <= 0x2F) || (c >= 0x3A && c <= 0x40) || (c >= 0x5B && c <= 0x60) || (c >= 0x7B && c <= 0x7E);
  return isPunctuationOrSymbolBeyondAscii(c);
}

}  // namespace tavro::platform
