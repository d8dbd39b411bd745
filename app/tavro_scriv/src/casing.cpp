/*
 * Maps a whole text to lower or upper case through GLib, with an ASCII-only path for input GLib
 * cannot take whole.
 */
#include "casing.hpp"

#include "tavro_rtf/utf.hpp"

#include <glib.h>

#include <algorithm>
#include <memory>

namespace tavro::scriv {
namespace {

template <typename GlibMapping, typename AsciiMapping>
std::string mapCase(std::string_view text, GlibMapping glibMapping, AsciiMapping asciiMapping) {
  // GLib expects valid UTF-8 and stops at a NUL, which would cut the text short; such input is
  // mapped byte by byte instead.
  if (!rtf::isValidUtf8(text) || text.find('\0') != std::string_view::npos) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), asciiMapping);
    return out;
  }
  // The length is passed because a string_view need not end in NUL.
  const std::unique_ptr<gchar, decltype(&g_free)> mapped(glibMapping(text.data(), static_cast<gssize>(text.size())),
                                                         &g_free);
  return mapped ? std::string(mapped.get()) : std::string(text);
}

}  // namespace

std::string lowerCase(std::string_view text) {
  return mapCase(text, g_utf8_strdown, [](char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; });
}

std::string upperCase(std::string_view text) {
  return mapCase(text, g_utf8_strup, [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; });
}

}  // namespace tavro::scriv
