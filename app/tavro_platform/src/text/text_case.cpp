#include "tavro_platform/text/text_case.hpp"

#include "tavro_platform/text/utf16.hpp"

#include <glib.h>

#include <memory>

namespace tavro::platform {
namespace {

using GlibString = std::unique_ptr<gchar, decltype(&g_free)>;

std::u16string mapPiece(std::u16string_view piece, gchar* (*map)(const gchar*, gssize)) {
  // toUtf8 has replaced anything invalid, so GLib gets valid UTF-8.
  const std::string utf8 = toUtf8(piece);
  const GlibString mapped(map(utf8.data(), static_cast<gssize>(utf8.size())), g_free);
  return toUtf16(mapped.get());
}

// GLib gives back NUL-terminated text, so NUL characters are kept apart.
std::u16string mapCase(std::u16string_view text, gchar* (*map)(const gchar*, gssize)) {
  std::u16string out;
  for (std::size_t start = 0;;) {
    const std::size_t nul = text.find(u'\0', start);
    out += mapPiece(text.substr(start, nul - start), map);
    if (nul == std::u16string_view::npos) return out;
    out.push_back(u'\0');
    start = nul + 1;
  }
}

}  // namespace

std::u16string toUpperCase(std::u16string_view text) { return mapCase(text, g_utf8_strup); }
std::u16string toLowerCase(std::u16string_view text) { return mapCase(text, g_utf8_strdown); }

char32_t foldCase(char32_t c) {
  if (c < 0x80) return c >= U'A' && c <= U'Z' ? c + (U'a' - U'A') : c;
  // Upper case first, so that a title-case letter and the Greek final
  // sigma fold as their upper and lower case do.
  return g_unichar_tolower(g_unichar_toupper(c));
}

}  // namespace tavro::platform
