/*
 * Checks, converts and inspects text in UTF-8 and UTF-16. toUtf16 lets isValidUtf8 judge the bytes
 * before the platform converts them, and toUpper goes through UTF-8 and back because GLib works on
 * that. The remaining helpers look at single characters or at the ends of a text, and none of them
 * keeps state between calls.
 */
#include "unicode.hpp"

#include "tavro_format/errors.hpp"

#include <tavro_platform/text/utf16.hpp>

#include <glib.h>

#include <cstdint>
#include <cstring>
#include <memory>

namespace tavro::format::unicode {
namespace {

// The top bit of each of eight bytes. A word that has none of them set is eight ASCII characters,
// whatever the machine's byte order.
constexpr std::uint64_t highBits = 0x8080808080808080u;

// The length of the well-formed sequence at i, or 0 when it is malformed
// (overlong, an encoded surrogate, above U+10FFFF, cut short).
std::size_t sequenceLength(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned char lead = byte(i);
  std::size_t length;
  // The range allowed for the second byte, narrowed below for four lead bytes. Later bytes may be
  // anything from 80 to BF.
  unsigned char secondMin = 0x80, secondMax = 0xBF;
  // C0 and C1 could only begin overlong forms of ASCII, and 80 to BF only continue a sequence, so
  // all of these fall through to 0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 A0 80 is U+0800, the first character that needs three bytes; a smaller second byte would
    // be overlong.
    if (lead == 0xE0) secondMin = 0xA0;
    // ED 9F BF is U+D7FF; from ED A0 on the surrogates would begin.
    if (lead == 0xED) secondMax = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 90 80 80 is U+10000, the first that needs four bytes, and F4 8F BF BF is U+10FFFF, the
    // last there is.
    if (lead == 0xF0) secondMin = 0x90;
    if (lead == 0xF4) secondMax = 0x8F;
  } else {
    return 0;
  }
  // Has to come before the reads below, which would otherwise run past the end of a sequence cut
  // short.
  if (i + length > text.size()) return 0;
  if (byte(i + 1) < secondMin || byte(i + 1) > secondMax) return 0;
  for (std::size_t k = 2; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
  }
  return length;
}

}  // namespace

std::u16string toUtf16(std::string_view text) {
  if (!isValidUtf8(text)) throw FormatException("The text is not valid UTF-8.");
  return platform::toUtf16(text);
}

std::string toUtf8(std::u16string_view text) { return platform::toUtf8(text); }

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    // Prose is mostly ASCII: eight bytes at a time while none has its high bit.
    std::uint64_t word;
    if (i + sizeof word <= text.size()) {
      // Copied rather than read through a cast pointer, since i can stand at any alignment.
      std::memcpy(&word, text.data() + i, sizeof word);
      if ((word & highBits) == 0) {
        i += sizeof word;
        continue;
      }
    }
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = sequenceLength(text, i);
    if (length == 0) return false;
    i += length;
  }
  return true;
}

bool lessByUtf16(std::string_view a, std::string_view b) {
  // Texts that are not UTF-8 can compare equal by code units; bytes then
  // decide, so that listings keep one order.
  int order = platform::compareByUtf16(a, b);
  return order != 0 ? order < 0 : a < b;
}

// Combining marks are in neither group, so an accent stored as a character of its own gives false.
bool isLetterOrDigit(char32_t c) {
  switch (g_unichar_type(c)) {
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_MODIFIER_LETTER:
    case G_UNICODE_OTHER_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
      return true;
    default:
      return false;
  }
}

bool isWhiteSpace(char16_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000 || c == 0xFEFF;
}

std::u16string toUpper(std::u16string_view text) {
  // GLib's result ends at a NUL, so each stretch between NULs goes alone.
  std::u16string out;
  std::size_t start = 0;
  // "a", NUL, "b" gives "A", NUL, "B". A text that ends in a NUL takes one more round with an
  // empty stretch, so the NUL is kept and the loop still ends.
  while (true) {
    std::size_t nul = text.find(u'\0', start);
    std::string utf8 = toUtf8(text.substr(start, nul == std::u16string_view::npos ? nul : nul - start));
    std::unique_ptr<gchar, decltype(&g_free)> upper(g_utf8_strup(utf8.data(), static_cast<gssize>(utf8.size())),
                                                    g_free);
    // The result can be longer than the input, as "ß" becomes "SS", so offsets into the text do
    // not carry over.
    out += toUtf16(upper.get());
    if (nul == std::u16string_view::npos) return out;
    out += u'\0';
    start = nul + 1;
  }
}

// For a text of white space alone the first loop reaches end, the second does not run, and the
// view is empty.
std::u16string_view trim(std::u16string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && isWhiteSpace(text[start])) ++start;
  while (end > start && isWhiteSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// i must lie inside the text. A surrogate without its partner is returned as it is, with length 1,
// so a caller stepping by length always moves on.
char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t* length) {
  char16_t unit = text[i];
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    if (length) *length = 2;
    // Each half carries ten bits: D83D DE00 gives 10000 + F400 + 200 = 1F600, all in hex.
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  if (length) *length = 1;
  return unit;
}

// i must be at least 1. With i = 1 there is no unit before the low surrogate to look at, so it is
// returned alone.
char32_t codePointBefore(std::u16string_view text, std::size_t i) {
  char16_t unit = text[i - 1];
  if (unit >= 0xDC00 && unit <= 0xDFFF && i >= 2 && text[i - 2] >= 0xD800 && text[i - 2] <= 0xDBFF) {
    return codePointAt(text, i - 2);
  }
  return unit;
}

}  // namespace tavro::format::unicode
