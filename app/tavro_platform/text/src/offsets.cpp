/*
 * Moves, converts and compares positions in UTF-16 and UTF-8 text without splitting a character.
 * For UTF-16, snapping rests on one test for an offset inside a surrogate pair, and stepping and
 * slicing snap before they do anything else. For UTF-8, the functions decode one character after
 * another and reckon in the UTF-16 units each would take. Nothing is kept between calls.
 */
#include "tavro_text/offsets.hpp"

#include "tavro_text/utf.hpp"

#include <algorithm>
#include <cstdint>

namespace tavro::text {
namespace {

// Whether offset lies between the two halves of a pair.
bool insidePair(std::u16string_view text, std::size_t offset) {
  // The bounds come first, so both reads stay within the text; 0 and the text's end never count as
  // inside a pair.
  return offset > 0 && offset < text.size() && isLowSurrogate(text[offset]) && isHighSurrogate(text[offset - 1]);
}

// A code point's rank in UTF-16 code-unit order: characters above U+FFFF
// begin with a high surrogate, so they sort before U+E000 to U+FFFF.
std::uint32_t utf16Rank(char32_t c) { return c >= 0xE000 && c <= 0xFFFF ? c + 0x200000 : c; }

std::size_t utf16Width(const Decoded& decoded) { return decoded.codePoint >= 0x10000 ? 2 : 1; }

}  // namespace

namespace detail {

std::size_t snapBack(std::u16string_view text, std::size_t offset) {
  return insidePair(text, offset) ? offset - 1 : offset;
}

std::size_t snapForward(std::u16string_view text, std::size_t offset) {
  return insidePair(text, offset) ? offset + 1 : offset;
}

std::size_t previousCharacter(std::u16string_view text, std::size_t offset) {
  // An offset inside a pair first moves to the pair's start, so the step goes to the character
  // before the pair: in a letter followed by a pair, offset 2 becomes 1 and the result is 0.
  offset = snapBack(text, offset);
  return offset == 0 ? 0 : offset - decodeUtf16Before(text, offset).length;
}

std::size_t nextCharacter(std::u16string_view text, std::size_t offset) {
  offset = snapBack(text, offset);
  return offset >= text.size() ? offset : offset + decodeUtf16(text, offset).length;
}

}  // namespace detail

// The range only grows, so a pair cut at either end is kept whole. Even an empty range inside a
// pair, such as 2 to 2 where the pair fills 1 and 2, gives the pair.
std::u16string_view slice(std::u16string_view text, std::size_t begin, std::size_t end) {
  begin = snapBack(text, begin);
  end = snapForward(text, end);
  return begin >= end ? std::u16string_view() : text.substr(begin, end - begin);
}

std::size_t codePointsBefore(std::u16string_view text, std::size_t units) {
  // Every unit is a character but the second half of a pair.
  const std::size_t end = std::min(units, text.size());
  std::size_t characters = end;
  // Only units before end are looked at, so a pair cut by end still counts as one character
  // through its first half.
  for (std::size_t i = 1; i < end; ++i) {
    if (isLowSurrogate(text[i]) && isHighSurrogate(text[i - 1])) --characters;
  }
  return characters;
}

std::size_t unitsOfCodePoints(std::u16string_view text, std::size_t codePoints) {
  std::size_t pos = 0;
  for (std::size_t seen = 0; seen < codePoints && pos < text.size(); ++seen) {
    pos += isHighSurrogate(text[pos]) && pos + 1 < text.size() && isLowSurrogate(text[pos + 1]) ? 2 : 1;
  }
  return pos;
}

std::size_t utf8CharacterStart(std::string_view utf8, std::size_t offset) {
  if (offset >= utf8.size()) return utf8.size();
  // A UTF-8 character has at most four bytes, so its first byte is at most three back. The nearest
  // byte that is not a continuation decides: in C3 A9, offset 1 finds C3, whose length 2 reaches
  // past it, and gives 0.
  for (std::size_t back = 1; back <= 3 && back <= offset; ++back) {
    if ((static_cast<std::uint8_t>(utf8[offset - back]) & 0xC0) == 0x80) continue;
    const Decoded decoded = decodeUtf8(utf8, offset - back);
    return decoded.wellFormed && decoded.length > back ? offset - back : offset;
  }
  return offset;
}

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    if (static_cast<std::uint8_t>(utf8[pos]) < 0x80) {
      ++units;
      ++pos;
      continue;
    }
    const Decoded decoded = decodeUtf8(utf8, pos);
    units += utf16Width(decoded);
    pos += decoded.length;
  }
  return units;
}

std::size_t utf8BytesOfUtf16Units(std::string_view utf8, std::size_t units) {
  std::size_t pos = 0, used = 0;
  while (pos < utf8.size()) {
    const Decoded decoded = decodeUtf8(utf8, pos);
    const std::size_t width = utf16Width(decoded);
    // A character that does not fit whole is left out: with units 1, a leading four-byte character
    // needs 2 and the result is 0.
    if (used + width > units) break;
    used += width;
    pos += decoded.length;
  }
  return pos;
}

int compareByUtf16(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const Decoded left = decodeUtf8(a, i);
    const Decoded right = decodeUtf8(b, j);
    // Plain code point order would differ here: U+FFFD ranks as 0x20FFFD, so U+10000 sorts before
    // it, as its high surrogate 0xD800 does in UTF-16.
    if (left.codePoint != right.codePoint) return utf16Rank(left.codePoint) < utf16Rank(right.codePoint) ? -1 : 1;
    i += left.length;
    j += right.length;
  }
  // One text has run out with all before it equal, so the longer one sorts last.
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace tavro::text
