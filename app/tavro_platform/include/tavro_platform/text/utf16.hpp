#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-16 text: paragraphs and anything addressed by offsets are u16strings,
// because those offsets count UTF-16 code units. Text at the edges (files,
// JSON, SQLite, GTK) is UTF-8.
//
// Conversions never split a surrogate pair and never fail: input that is
// not valid (a stray byte, a truncated or overlong UTF-8 sequence, an
// encoded surrogate, a lone surrogate in UTF-16) becomes U+FFFD, one per
// maximal invalid subpart as the Unicode standard recommends.
namespace tavro::platform {

constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u16string toUtf16(std::string_view utf8);
std::string toUtf8(std::u16string_view utf16);

constexpr bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
constexpr bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The offset moved into the text (at most its length) and, when it falls
// between the two halves of a surrogate pair, back to before the pair.
std::size_t clampOffset(std::u16string_view text, std::size_t offset);

// Orders UTF-8 texts as their UTF-16 forms would order, code unit by code
// unit (which differs from byte order for characters above U+FFFF against
// U+E000 to U+FFFF). Negative, zero or positive.
int compareByUtf16(std::string_view a, std::string_view b);

// A comparator for sorting UTF-8 strings by UTF-16 code units.
struct Utf16Less {
  bool operator()(std::string_view a, std::string_view b) const { return compareByUtf16(a, b) < 0; }
};

}  // namespace tavro::platform
