#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8, UTF-16 and UTF-32: the one decoder and encoder of the application.
//
// The rule for malformed input, everywhere: a stray byte, a truncated or
// overlong UTF-8 sequence, an encoded surrogate, a value above U+10FFFF or a
// lone surrogate in UTF-16 or UTF-32 becomes U+FFFD, one for each maximal
// subpart (the longest prefix of a sequence that could still have become
// well-formed, or else one byte), as the Unicode standard recommends.
// Conversions therefore never fail and never split a surrogate pair. A
// reader that must refuse malformed input rather than repair it checks it
// with isValidUtf8 first.
namespace tavro::text {

constexpr char32_t kReplacementCharacter = 0xFFFD;

constexpr bool isHighSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDBFF; }
constexpr bool isLowSurrogate(char32_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
constexpr bool isSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }
// A code point that may be encoded: not a surrogate, not above U+10FFFF.
constexpr bool isScalarValue(char32_t c) { return c <= 0x10FFFF && !isSurrogate(c); }
// A code point set aside as never a character (U+FDD0..U+FDEF, and the last
// two of each plane, as U+FFFF): no text carries one.
constexpr bool isNoncharacter(char32_t c) { return (c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE; }

// One character read from encoded text: its code point (U+FFFD when
// malformed), the code units it takes (at least one) and whether it was
// well-formed (a U+FFFD written in the text is well-formed).
struct Decoded {
  char32_t codePoint;
  std::size_t length;
  bool wellFormed;
};

namespace detail {
Decoded decodeUtf8Sequence(std::string_view text, std::size_t pos);
Decoded decodeUtf16Surrogate(std::u16string_view text, std::size_t pos);
}  // namespace detail

// The character at pos (which must lie before the end). ASCII, most of any
// text, is read inline.
inline Decoded decodeUtf8(std::string_view text, std::size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {lead, 1, true};
  return detail::decodeUtf8Sequence(text, pos);
}
// Likewise, a unit that is no surrogate is read inline.
inline Decoded decodeUtf16(std::u16string_view text, std::size_t pos) {
  const char16_t unit = text[pos];
  if (!isSurrogate(unit)) return {unit, 1, true};
  return detail::decodeUtf16Surrogate(text, pos);
}
// The character that ends just before pos (which must be above zero). In
// UTF-8, bytes that read back to no well-formed character are one U+FFFD.
Decoded decodeUtf8Before(std::string_view text, std::size_t pos);
Decoded decodeUtf16Before(std::u16string_view text, std::size_t pos);

// Writes a scalar value as UTF-8 at out, which moves past it.
[[gnu::always_inline]] inline void writeUtf8(char*& out, char32_t c) {
  if (c < 0x80) {
    *out++ = static_cast<char>(c);
  } else if (c < 0x800) {
    *out++ = static_cast<char>(0xC0 | (c >> 6));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    *out++ = static_cast<char>(0xE0 | (c >> 12));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  } else {
    *out++ = static_cast<char>(0xF0 | (c >> 18));
    *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    *out++ = static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Appends a code point; one that is not a scalar value becomes U+FFFD.
void appendUtf8(std::string& out, char32_t codePoint);
void appendUtf16(std::u16string& out, char32_t codePoint);

std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);
std::u32string utf8ToUtf32(std::string_view utf8);
std::string utf32ToUtf8(std::u32string_view utf32);
std::u32string utf16ToUtf32(std::u16string_view utf16);
std::u16string utf32ToUtf16(std::u32string_view utf32);

// Whether a line of the UTF-8 text holds more than `most` UTF-16 code units
// once converted as utf8ToUtf16 converts it; lines end at "\n", and "\r"
// counts for nothing, as a paste drops it. Reads no further than the end of
// the first line that does, so a text to refuse costs little to measure.
bool hasLineLongerThan(std::string_view utf8, std::size_t most);

// The text with its well-formed sequences kept byte for byte and each
// malformed subpart replaced by U+FFFD: bytes from outside made safe to use.
std::string repairUtf8(std::string_view bytes);

bool isValidUtf8(std::string_view text);
// Whether every surrogate in the text belongs to a pair.
bool isValidUtf16(std::u16string_view text);

}  // namespace tavro::text
