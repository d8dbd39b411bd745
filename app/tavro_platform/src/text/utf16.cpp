#include "tavro_platform/text/utf16.hpp"

#include <cstdint>

namespace tavro::platform {
namespace {

// Decodes one code point at pos and moves past it; an invalid sequence
// gives U+FFFD and moves past its maximal subpart (at least one byte).
char32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  std::size_t length;
  char32_t value;
  std::uint8_t secondMin = 0x80, secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) secondMin = 0xA0;  // overlong
    if (lead == 0xED) secondMax = 0x9F;  // encoded surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) secondMin = 0x90;  // overlong
    if (lead == 0xF4) secondMax = 0x8F;  // above U+10FFFF
  } else {
    ++pos;
    return kReplacementCharacter;
  }
  std::size_t next = pos + 1;
  for (std::size_t i = 1; i < length; ++i, ++next) {
    const std::uint8_t min = i == 1 ? secondMin : 0x80;
    const std::uint8_t max = i == 1 ? secondMax : 0xBF;
    if (next >= text.size() || byte(next) < min || byte(next) > max) {
      pos = next;
      return kReplacementCharacter;
    }
    value = (value << 6) | (byte(next) & 0x3F);
  }
  pos = next;
  return value;
}

// Decodes one code point at pos of UTF-16 text; a lone surrogate gives U+FFFD.
char32_t decodeUtf16(std::u16string_view text, std::size_t& pos) {
  const char16_t unit = text[pos++];
  if (isHighSurrogate(unit) && pos < text.size() && isLowSurrogate(text[pos])) {
    return 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[pos++] - 0xDC00);
  }
  if (isHighSurrogate(unit) || isLowSurrogate(unit)) return kReplacementCharacter;
  return unit;
}

// Writes cp as UTF-16 at out and moves past it.
void writeUtf16(char16_t*& out, char32_t cp) {
  if (cp < 0x10000) {
    *out++ = static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (cp >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

// Writes cp as UTF-8 at out and moves past it.
void writeUtf8(char*& out, char32_t cp) {
  if (cp < 0x80) {
    *out++ = static_cast<char>(cp);
  } else if (cp < 0x800) {
    *out++ = static_cast<char>(0xC0 | (cp >> 6));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (cp >> 12));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (cp >> 18));
    *out++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// A code point's rank in UTF-16 code-unit order: characters above U+FFFF
// begin with a high surrogate, so they sort before U+E000 to U+FFFF.
std::uint32_t utf16Rank(char32_t cp) { return cp >= 0xE000 && cp <= 0xFFFF ? cp + 0x200000 : cp; }

}  // namespace

std::u16string toUtf16(std::string_view utf8) {
  // Never more units than bytes: only four-byte sequences give two units.
  std::u16string out(utf8.size(), u'\0');
  char16_t* end = out.data();
  for (std::size_t pos = 0; pos < utf8.size();) {
    // ASCII, most of any text, needs no decoding.
    const auto byte = static_cast<std::uint8_t>(utf8[pos]);
    if (byte < 0x80) {
      *end++ = byte;
      ++pos;
    } else {
      writeUtf16(end, decodeUtf8(utf8, pos));
    }
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string toUtf8(std::u16string_view utf16) {
  // Never more than three bytes a unit: a pair of units gives four.
  std::string out(utf16.size() * 3, '\0');
  char* end = out.data();
  for (std::size_t pos = 0; pos < utf16.size();) {
    if (utf16[pos] < 0x80) {
      *end++ = static_cast<char>(utf16[pos++]);
    } else {
      writeUtf8(end, decodeUtf16(utf16, pos));
    }
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::size_t clampOffset(std::u16string_view text, std::size_t offset) {
  if (offset >= text.size()) return text.size();
  if (offset > 0 && isLowSurrogate(text[offset]) && isHighSurrogate(text[offset - 1])) return offset - 1;
  return offset;
}

int compareByUtf16(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    const std::uint32_t left = utf16Rank(decodeUtf8(a, i));
    const std::uint32_t right = utf16Rank(decodeUtf8(b, j));
    if (left != right) return left < right ? -1 : 1;
  }
  if (i < a.size()) return 1;
  if (j < b.size()) return -1;
  return 0;
}

}  // namespace tavro::platform
