/*
 * Moves offsets in UTF-16 text without stopping inside a surrogate pair, and converts between
 * UTF-16 and UTF-8. Offsets count code units and are clamped to the text first, so negative or too
 * large ones are accepted. The stepping functions build on the two snapping ones. Both conversions
 * put U+FFFD in place of input they cannot pair or decode, instead of failing.
 */
#include "tavro_editor_kit/utf16.hpp"

#include <algorithm>

namespace tavro::editor_kit::utf16 {

namespace {
int clampOffset(std::u16string_view text, int offset) {
  return std::clamp(offset, 0, static_cast<int>(text.size()));
}
// An offset lies between two units. In "a" + U+1F600 + "b", offset 2 is inside the pair:
// snapBack() gives 1 and snapForward() gives 3.
bool insidePair(std::u16string_view text, int offset) {
  return offset > 0 && offset < static_cast<int>(text.size()) && isLowSurrogate(text[offset]) &&
         isHighSurrogate(text[offset - 1]);
}
}  // namespace

int snapBack(std::u16string_view text, int offset) {
  offset = clampOffset(text, offset);
  return insidePair(text, offset) ? offset - 1 : offset;
}

int snapForward(std::u16string_view text, int offset) {
  offset = clampOffset(text, offset);
  return insidePair(text, offset) ? offset + 1 : offset;
}

// Stepping one unit back from 3 in "a" + U+1F600 + "b" lands on 2, and the second snap moves it to
// 1. Characters here are code points, so a combining mark is a step of its own.
int previousCharacter(std::u16string_view text, int offset) {
  offset = snapBack(text, offset);
  return offset == 0 ? 0 : snapBack(text, offset - 1);
}

int nextCharacter(std::u16string_view text, int offset) {
  offset = snapBack(text, offset);
  // At the end of the text the offset stays there.
  return offset >= static_cast<int>(text.size()) ? offset : snapForward(text, offset + 1);
}

bool hasBrokenPair(std::u16string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (isHighSurrogate(text[i])) {
      if (i + 1 >= text.size() || !isLowSurrogate(text[i + 1])) return true;
      // Skips the low half just checked, which would otherwise count as unpaired.
      ++i;
    } else if (isLowSurrogate(text[i])) {
      return true;
    }
  }
  return false;
}

std::u16string fromUtf8(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    // The lead byte's top bits tell how many bytes follow; -1 marks a byte that cannot start a
    // sequence, such as a stray continuation byte.
    int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
    char32_t code = extra == 0 ? lead : extra == 1 ? lead & 0x1F : extra == 2 ? lead & 0x0F : lead & 0x07;
    bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      code = (code << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);  // malformed input becomes the replacement character
      // Only one byte is skipped, so decoding resumes at the very next one. A text cut off after
      // E2 82 gives two replacement characters.
      ++i;
      continue;
    }
    i += extra + 1;
    if (code >= 0x10000) {
      code -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(code));
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (isHighSurrogate(text[i]) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
      // For D83D DE00: 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The second unit is consumed along
      // with the first.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (isHighSurrogate(text[i]) || isLowSurrogate(text[i])) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

}  // namespace tavro::editor_kit::utf16
