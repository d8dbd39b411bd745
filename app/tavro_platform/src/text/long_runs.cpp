#include "tavro_platform/text/long_runs.hpp"

#include <pango/pango.h>

#include <vector>

namespace tavro::platform {

namespace {

bool isAsciiLetterOrDigit(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Whether the places that surely break a line come at least every so many
// bytes, which tells prose apart without Pango's analysis, a good part of
// the time of laying it out. A line surely breaks after spaces before an
// ASCII letter or digit where an ASCII character other than an opening
// bracket (after which spaces do not break) stands before the spaces.
bool shortBetweenSureBreaks(std::string_view paragraph) {
  std::size_t runStart = 0;
  for (std::size_t at = 1; at < paragraph.size(); ++at) {
    if (at - runStart > kLongestRunWrappedAtWords) return false;
    if (paragraph[at - 1] != ' ' || !isAsciiLetterOrDigit(paragraph[at])) continue;
    std::size_t before = at - 1;
    while (before > 0 && paragraph[before] == ' ') --before;
    const char c = paragraph[before];
    if (c != ' ' && static_cast<unsigned char>(c) < 0x80 && c != '(' && c != '[' && c != '{') runStart = at;
  }
  return paragraph.size() - runStart <= kLongestRunWrappedAtWords;
}

}  // namespace

bool holdsRunTooLongToWrapAtWords(std::string_view paragraph) {
  // Each character takes at least a byte.
  if (paragraph.size() <= kLongestRunWrappedAtWords || shortBetweenSureBreaks(paragraph)) return false;
  // Past what Pango counts, no place to break is looked for.
  if (paragraph.size() > static_cast<std::size_t>(G_MAXINT) - 1) return true;
  const auto bytes = static_cast<gssize>(paragraph.size());
  if (!g_utf8_validate_len(paragraph.data(), static_cast<gsize>(bytes), nullptr)) return false;
  const glong characters = g_utf8_strlen(paragraph.data(), bytes);
  if (static_cast<std::size_t>(characters) <= kLongestRunWrappedAtWords) return false;
  std::vector<PangoLogAttr> places(static_cast<std::size_t>(characters) + 1);
  pango_get_log_attrs(paragraph.data(), static_cast<int>(bytes), -1, pango_language_get_default(), places.data(),
                      static_cast<int>(places.size()));
  // White space at a line's end takes no room, so it is no part of a run.
  std::size_t run = 0;
  places.pop_back();  // the place after the last character
  for (const PangoLogAttr& place : places) {
    if (place.is_line_break) run = 0;
    if (!place.is_white && ++run > kLongestRunWrappedAtWords) return true;
  }
  return false;
}

}  // namespace tavro::platform
