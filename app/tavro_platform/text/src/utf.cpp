#include "tavro_text/utf.hpp"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tavro::text {
namespace {

constexpr std::uint64_t kHighBits = 0x8080808080808080u;

// Eight bytes and eight UTF-16 units as vectors (GCC and Clang).
using Bytes8 = std::uint8_t __attribute__((vector_size(8)));
using Units8 = std::uint16_t __attribute__((vector_size(16)));

// Where the next byte of text has its high bit, from pos on (text.size()
// when none has): prose is mostly ASCII, so eight bytes at a time.
std::size_t skipAscii(std::string_view text, std::size_t pos) {
  while (pos + sizeof(std::uint64_t) <= text.size()) {
    std::uint64_t word;
    std::memcpy(&word, text.data() + pos, sizeof word);
    if ((word & kHighBits) != 0) break;
    pos += sizeof word;
  }
  while (pos < text.size() && static_cast<std::uint8_t>(text[pos]) < 0x80) ++pos;
  return pos;
}

// Writes a scalar value as UTF-16 at out and moves past it.
[[gnu::always_inline]] inline void writeUtf16(char16_t*& out, char32_t c) {
  if (c < 0x10000) {
    *out++ = static_cast<char16_t>(c);
  } else {
    c -= 0x10000;
    *out++ = static_cast<char16_t>(0xD800 + (c >> 10));
    *out++ = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  }
}

char32_t scalarOrReplacement(char32_t c) { return isScalarValue(c) ? c : kReplacementCharacter; }

// The decoders themselves, kept inline in the conversion loops of this file.
[[gnu::always_inline]] inline Decoded decodeUtf8At(std::string_view text, std::size_t pos) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length;
  char32_t value;
  // The second byte's range rules out overlong forms, encoded surrogates
  // and values above U+10FFFF (the Unicode standard's table 3-7).
  std::uint8_t secondMin = 0x80, secondMax = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    value = lead & 0x0F;
    if (lead == 0xE0) secondMin = 0xA0;
    if (lead == 0xED) secondMax = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    value = lead & 0x07;
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    return {kReplacementCharacter, 1, false};
  }
  for (std::size_t i = 1; i < length; ++i) {
    const std::uint8_t min = i == 1 ? secondMin : 0x80;
    const std::uint8_t max = i == 1 ? secondMax : 0xBF;
    if (pos + i >= text.size() || byte(pos + i) < min || byte(pos + i) > max) {
      return {kReplacementCharacter, i, false};
    }
    value = (value << 6) | (byte(pos + i) & 0x3F);
  }
  return {value, length, true};
}

[[gnu::always_inline]] inline Decoded decodeUtf16At(std::u16string_view text, std::size_t pos) {
  const char16_t unit = text[pos];
  if (!isSurrogate(unit)) return {unit, 1, true};
  if (isHighSurrogate(unit) && pos + 1 < text.size() && isLowSurrogate(text[pos + 1])) {
    return {0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (text[pos + 1] - 0xDC00), 2, true};
  }
  return {kReplacementCharacter, 1, false};
}

}  // namespace

Decoded detail::decodeUtf8Sequence(std::string_view text, std::size_t pos) { return decodeUtf8At(text, pos); }

Decoded detail::decodeUtf16Surrogate(std::u16string_view text, std::size_t pos) { return decodeUtf16At(text, pos); }

Decoded decodeUtf8Before(std::string_view text, std::size_t pos) {
  text = text.substr(0, pos);
  // Back over at most three continuation bytes to the byte that starts them.
  for (std::size_t back = 1; back <= 4 && back <= pos; ++back) {
    if ((static_cast<std::uint8_t>(text[pos - back]) & 0xC0) == 0x80) continue;
    const Decoded decoded = decodeUtf8At(text, pos - back);
    if (decoded.length == back) return decoded;
    break;
  }
  return {kReplacementCharacter, 1, false};
}

Decoded decodeUtf16Before(std::u16string_view text, std::size_t pos) {
  // Only the units before pos count: a high surrogate just before it is
  // alone even when its partner follows.
  text = text.substr(0, pos);
  if (pos >= 2 && isLowSurrogate(text[pos - 1]) && isHighSurrogate(text[pos - 2])) return decodeUtf16At(text, pos - 2);
  return decodeUtf16At(text, pos - 1);
}

void appendUtf8(std::string& out, char32_t codePoint) {
  char buffer[4];
  char* end = buffer;
  writeUtf8(end, scalarOrReplacement(codePoint));
  out.append(buffer, end);
}

void appendUtf16(std::u16string& out, char32_t codePoint) {
  char16_t buffer[2];
  char16_t* end = buffer;
  writeUtf16(end, scalarOrReplacement(codePoint));
  out.append(buffer, end);
}

bool hasLineLongerThan(std::string_view utf8, std::size_t most) {
  std::size_t units = 0;
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded read = decodeUtf8(utf8, pos);
    pos += read.length;
    if (read.codePoint == U'\n') {
      units = 0;
    } else if (read.codePoint != U'\r') {
      units += read.codePoint > 0xFFFF ? 2 : 1;
      if (units > most) return true;
    }
  }
  return false;
}

std::u16string utf8ToUtf16(std::string_view utf8) {
  // Never more units than bytes: only four-byte sequences give two units.
  std::u16string out(utf8.size(), u'\0');
  char16_t* end = out.data();
  for (std::size_t pos = 0; pos < utf8.size();) {
    // ASCII, most of any text, needs no decoding: eight bytes at a time
    // are widened in one vector step.
    if (pos + sizeof(Bytes8) <= utf8.size()) {
      Bytes8 bytes;
      std::memcpy(&bytes, utf8.data() + pos, sizeof bytes);
      if ((std::bit_cast<std::uint64_t>(bytes) & kHighBits) == 0) {
        const Units8 units = __builtin_convertvector(bytes, Units8);
        std::memcpy(end, &units, sizeof units);
        end += 8;
        pos += 8;
        continue;
      }
    }
    const auto byte = static_cast<std::uint8_t>(utf8[pos]);
    if (byte < 0x80) {
      *end++ = byte;
      ++pos;
    } else {
      const Decoded decoded = decodeUtf8At(utf8, pos);
      writeUtf16(end, decoded.codePoint);
      pos += decoded.length;
    }
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string utf16ToUtf8(std::u16string_view utf16) {
  // Never more than three bytes a unit: a pair of units gives four.
  std::string out(utf16.size() * 3, '\0');
  char* end = out.data();
  for (std::size_t pos = 0; pos < utf16.size();) {
    const char16_t unit = utf16[pos];
    if (unit < 0x80) {
      *end++ = static_cast<char>(unit);
      ++pos;
    } else if (!isSurrogate(unit)) {
      writeUtf8(end, unit);
      ++pos;
    } else {
      const Decoded decoded = decodeUtf16At(utf16, pos);
      writeUtf8(end, decoded.codePoint);
      pos += decoded.length;
    }
  }
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::u32string utf8ToUtf32(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  for (std::size_t pos = 0; pos < utf8.size();) {
    const Decoded decoded = decodeUtf8At(utf8, pos);
    out.push_back(decoded.codePoint);
    pos += decoded.length;
  }
  return out;
}

std::string utf32ToUtf8(std::u32string_view utf32) {
  std::string out(utf32.size() * 4, '\0');
  char* end = out.data();
  for (char32_t c : utf32) writeUtf8(end, scalarOrReplacement(c));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::u32string utf16ToUtf32(std::u16string_view utf16) {
  std::u32string out;
  out.reserve(utf16.size());
  for (std::size_t pos = 0; pos < utf16.size();) {
    const Decoded decoded = decodeUtf16At(utf16, pos);
    out.push_back(decoded.codePoint);
    pos += decoded.length;
  }
  return out;
}

std::u16string utf32ToUtf16(std::u32string_view utf32) {
  std::u16string out(utf32.size() * 2, u'\0');
  char16_t* end = out.data();
  for (char32_t c : utf32) writeUtf16(end, scalarOrReplacement(c));
  out.resize(static_cast<std::size_t>(end - out.data()));
  return out;
}

std::string repairUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t kept = 0;  // the start of the well-formed stretch not yet copied
  for (std::size_t pos = skipAscii(bytes, 0); pos < bytes.size(); pos = skipAscii(bytes, pos)) {
    const Decoded decoded = decodeUtf8At(bytes, pos);
    if (!decoded.wellFormed) {
      out.append(bytes.substr(kept, pos - kept));
      appendUtf8(out, kReplacementCharacter);
      kept = pos + decoded.length;
    }
    pos += decoded.length;
  }
  out.append(bytes.substr(kept));
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t pos = skipAscii(text, 0); pos < text.size(); pos = skipAscii(text, pos)) {
    const Decoded decoded = decodeUtf8At(text, pos);
    if (!decoded.wellFormed) return false;
    pos += decoded.length;
  }
  return true;
}

bool isValidUtf16(std::u16string_view text) {
  for (std::size_t pos = 0; pos < text.size();) {
    const Decoded decoded = decodeUtf16At(text, pos);
    if (!decoded.wellFormed) return false;
    pos += decoded.length;
  }
  return true;
}

}  // namespace tavro::text
