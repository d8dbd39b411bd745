#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>

// Offsets into UTF-16 text (which count code units) that never fall
// between the two halves of a surrogate pair, and their conversions to
// code points and to UTF-8 bytes.
//
// The offset functions accept any integer type, so that callers keeping
// offsets as int get them back as int: an offset below zero counts as zero
// and one past the end as the end.
namespace tavro::text {
namespace detail {

std::size_t snapBack(std::u16string_view text, std::size_t offset);
std::size_t snapForward(std::u16string_view text, std::size_t offset);
std::size_t previousCharacter(std::u16string_view text, std::size_t offset);
std::size_t nextCharacter(std::u16string_view text, std::size_t offset);

template <std::integral Offset>
std::size_t clamped(std::u16string_view text, Offset offset) {
  if constexpr (std::signed_integral<Offset>) {
    if (offset < 0) return 0;
  }
  const auto unsignedOffset = static_cast<std::make_unsigned_t<Offset>>(offset);
  return unsignedOffset >= text.size() ? text.size() : static_cast<std::size_t>(unsignedOffset);
}

}  // namespace detail

// The offset moved into the text and, inside a pair, back to its start.
template <std::integral Offset>
Offset snapBack(std::u16string_view text, Offset offset) {
  return static_cast<Offset>(detail::snapBack(text, detail::clamped(text, offset)));
}
// The offset moved into the text and, inside a pair, forward to its end.
template <std::integral Offset>
Offset snapForward(std::u16string_view text, Offset offset) {
  return static_cast<Offset>(detail::snapForward(text, detail::clamped(text, offset)));
}
// The character boundary before the offset (zero at the start).
template <std::integral Offset>
Offset previousCharacter(std::u16string_view text, Offset offset) {
  return static_cast<Offset>(detail::previousCharacter(text, detail::clamped(text, offset)));
}
// The character boundary after the offset (the end at the end).
template <std::integral Offset>
Offset nextCharacter(std::u16string_view text, Offset offset) {
  return static_cast<Offset>(detail::nextCharacter(text, detail::clamped(text, offset)));
}

// The units from begin to end, both moved off the middle of a pair
// (begin back, end forward) so that no half of a pair is cut off.
std::u16string_view slice(std::u16string_view text, std::size_t begin, std::size_t end);

// Characters (code points, a lone surrogate counting as one) in the first
// units of the text, and the units that the first characters take.
std::size_t codePointsBefore(std::u16string_view text, std::size_t units);
std::size_t unitsOfCodePoints(std::u16string_view text, std::size_t codePoints);

// A byte offset into UTF-8 text moved back to the start of the well-formed
// character it lies inside (unchanged between characters or in malformed
// bytes; the end of the text at most).
std::size_t utf8CharacterStart(std::string_view utf8, std::size_t offset);

// The UTF-16 length of UTF-8 text, as utf8ToUtf16 would convert it.
std::size_t utf16Length(std::string_view utf8);
// The bytes of the longest start of UTF-8 text whose UTF-16 form takes at
// most units code units; it never ends inside a character.
std::size_t utf8BytesOfUtf16Units(std::string_view utf8, std::size_t units);

// Orders UTF-8 texts as their UTF-16 forms would order, code unit by code
// unit (which differs from byte order for characters above U+FFFF against
// U+E000 to U+FFFF). Negative, zero or positive.
int compareByUtf16(std::string_view a, std::string_view b);

// A comparator for sorting UTF-8 strings by UTF-16 code units.
struct Utf16Less {
  bool operator()(std::string_view a, std::string_view b) const { return compareByUtf16(a, b) < 0; }
};

}  // namespace tavro::text
