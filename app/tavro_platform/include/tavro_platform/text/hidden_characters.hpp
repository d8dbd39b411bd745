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

// A character that is drawn as nothing wherever it stands: the joiners and
// the zero-width space, invisible operators, variation selectors, fillers,
// the tag characters and the like (Unicode's default-ignorable code points).
// Inside a word some of them shape it, so a name keeps them; they alone
// name nothing.
constexpr bool isInvisibleMark(char32_t c) {
  return c == 0x00AD || c == 0x034F || c == 0x061C || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 ||
         (c >= 0x180B && c <= 0x180F) || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
         (c >= 0x2060 && c <= 0x206F) || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFEFF || c == 0xFFA0 ||
         (c >= 0xFFF0 && c <= 0xFFF8) || (c >= 0x1BCA0 && c <= 0x1BCA3) || (c >= 0x1D173 && c <= 0x1D17A) ||
         (c >= 0xE0000 && c <= 0xE0FFF);
}

// Whether a character shows the reader anything: none of white space (the
// line and paragraph separators among it), the controls, the format
// characters, the invisible marks above, the blank braille pattern or a
// code point given no character.
bool isVisibleCharacter(char32_t c);

// Whether a name shows the author nothing to know it by: blank, dots
// alone, or either once its invisible marks are left out.
inline bool showsNoName(std::u16string_view name) {
  std::u16string seen;
  for (std::size_t at = 0; at < name.size();) {
    const text::Decoded c = text::decodeUtf16(name, at);
    if (!isInvisibleMark(c.codePoint) && c.codePoint != u' ') seen += name.substr(at, c.length);
    at += c.length;
  }
  return seen.empty() || seen.find_first_not_of(u'.') == std::u16string::npos;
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
