#include "unicode.hpp"

#include "tavro_format/errors.hpp"

#include <glib.h>

#include <memory>

namespace tavro::format::unicode {
namespace {

void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Decodes one code point at i; returns false for a malformed sequence.
bool decodeUtf8(std::string_view text, std::size_t& i, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  unsigned char first = byte(i);
  std::size_t length;
  char32_t min;
  if (first < 0x80) {
    c = first;
    ++i;
    return true;
  } else if ((first & 0xE0) == 0xC0) {
    length = 2, c = first & 0x1F, min = 0x80;
  } else if ((first & 0xF0) == 0xE0) {
    length = 3, c = first & 0x0F, min = 0x800;
  } else if ((first & 0xF8) == 0xF0) {
    length = 4, c = first & 0x07, min = 0x10000;
  } else {
    return false;
  }
  if (i + length > text.size()) return false;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return false;
    c = (c << 6) | (byte(i + k) & 0x3F);
  }
  if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
  i += length;
  return true;
}

}  // namespace

std::u16string toUtf16(std::string_view text) {
  std::u16string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    if (!decodeUtf8(text, i, c)) throw FormatException("The text is not valid UTF-8.");
    if (c >= 0x10000) {
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
  return out;
}

std::string toUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length;
    char32_t c = codePointAt(text, i, &length);
    appendUtf8(out, c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
    i += length;
  }
  return out;
}

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    char32_t c;
    if (!decodeUtf8(text, i, c)) return false;
  }
  return true;
}

bool lessByUtf16(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    char32_t ca = 0, cb = 0;
    std::size_t i0 = i, j0 = j;
    if (!decodeUtf8(a, i, ca)) ca = static_cast<unsigned char>(a[i0]), i = i0 + 1;
    if (!decodeUtf8(b, j, cb)) cb = static_cast<unsigned char>(b[j0]), j = j0 + 1;
    if (ca == cb) continue;
    // Characters above U+FFFF start with a high surrogate (U+D800..U+DBFF).
    const auto unit = [](char32_t c) -> char32_t { return c >= 0x10000 ? 0xD800 + ((c - 0x10000) >> 10) : c; };
    char32_t ua = unit(ca), ub = unit(cb);
    if (ua != ub) return ua < ub;
    return ca < cb;  // same high surrogate: the low ones keep code point order
  }
  return i == a.size() && j < b.size();
}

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
  while (true) {
    std::size_t nul = text.find(u'\0', start);
    std::string utf8 = toUtf8(text.substr(start, nul == std::u16string_view::npos ? nul : nul - start));
    std::unique_ptr<gchar, decltype(&g_free)> upper(g_utf8_strup(utf8.data(), static_cast<gssize>(utf8.size())),
                                                    g_free);
    out += toUtf16(upper.get());
    if (nul == std::u16string_view::npos) return out;
    out += u'\0';
    start = nul + 1;
  }
}

std::u16string trim(std::u16string_view text) {
  std::size_t start = 0, end = text.size();
  while (start < end && isWhiteSpace(text[start])) ++start;
  while (end > start && isWhiteSpace(text[end - 1])) --end;
  return std::u16string(text.substr(start, end - start));
}

char32_t codePointAt(std::u16string_view text, std::size_t i, std::size_t* length) {
  char16_t unit = text[i];
  if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
    if (length) *length = 2;
    return 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
  }
  if (length) *length = 1;
  return unit;
}

char32_t codePointBefore(std::u16string_view text, std::size_t i) {
  char16_t unit = text[i - 1];
  if (unit >= 0xDC00 && unit <= 0xDFFF && i >= 2 && text[i - 2] >= 0xD800 && text[i - 2] <= 0xDBFF) {
    return codePointAt(text, i - 2);
  }
  return unit;
}

}  // namespace tavro::format::unicode
