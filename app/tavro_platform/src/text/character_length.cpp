#include "tavro_platform/text/character_length.hpp"

#include <glib.h>
#include <pango/pango.h>

#include <algorithm>
#include <vector>

#include "tavro_text/utf.hpp"

namespace tavro::platform {

namespace {

// Whether a code point may stand in a character after its first one: marks,
// joiners and other format characters, symbols (emoji and their modifiers
// and joined sequences), Hangul jamo and syllables, the few letters that are
// spacing marks or stand before a letter, and what Unicode has not assigned
// yet. Letters, digits, punctuation and spaces of other scripts start a
// character of their own, unless a joiner stands before them, so prose
// never has a long run of these and is told apart without Pango's
// analysis.
bool mayContinueCharacter(gunichar c) {
  if (c < 0x80) return false;
  switch (g_unichar_type(c)) {
    case G_UNICODE_UPPERCASE_LETTER:
    case G_UNICODE_LOWERCASE_LETTER:
    case G_UNICODE_TITLECASE_LETTER:
    case G_UNICODE_DECIMAL_NUMBER:
    case G_UNICODE_LETTER_NUMBER:
    case G_UNICODE_OTHER_NUMBER:
    case G_UNICODE_SPACE_SEPARATOR:
    case G_UNICODE_LINE_SEPARATOR:
    case G_UNICODE_PARAGRAPH_SEPARATOR:
    case G_UNICODE_CONTROL:
    case G_UNICODE_OPEN_PUNCTUATION:
    case G_UNICODE_CLOSE_PUNCTUATION:
    case G_UNICODE_INITIAL_PUNCTUATION:
    case G_UNICODE_FINAL_PUNCTUATION:
    case G_UNICODE_CONNECT_PUNCTUATION: return false;
    case G_UNICODE_MODIFIER_LETTER: return c == 0xFF9E || c == 0xFF9F;
    case G_UNICODE_OTHER_LETTER:
      return (c >= 0x1100 && c <= 0x11FF) || (c >= 0xA960 && c <= 0xA97F) || (c >= 0xAC00 && c <= 0xD7FF) ||
             c == 0x0E33 || c == 0x0EB3 || c == 0x0D4E || (c >= 0x111C2 && c <= 0x111C3) || c == 0x1193F ||
             c == 0x11941 || c == 0x11A3A || (c >= 0x11A84 && c <= 0x11A89) || c == 0x11D46;
    default: return true;
  }
}

// Whether a code point joins its neighbours: a letter or digit after a
// zero width joiner or non-joiner may stand in the same character, as
// Pango joins consonants of Devanagari, Tamil and Sinhala across one
// (with a virama before it or none) into a character of any length.
bool isJoiner(gunichar c) { return c == 0x200C || c == 0x200D; }

// What a paragraph's long characters may cost: one of kLongestCharacter
// code points.
constexpr std::size_t kMostCost = kLongestCharacter * kLongestCharacter;

// What a character of this many code points costs to lay out, when it is
// long.
std::size_t costOf(std::size_t length) { return length > kLongCharacter ? length * length : 0; }

// At least what the text's long characters cost, read without Pango: a
// character's code points after its first all may continue one, so a long
// character lies within a run of such code points and the one before it,
// and the characters within one run cost at most what the run does. Stops
// counting past the most.
template <typename Next>
std::size_t mostTheLongCharactersCost(Next next) {
  std::size_t cost = 0;
  std::size_t run = 0;
  for (gunichar c, before = 0; next(c) && cost <= kMostCost; before = c) {
    if (mayContinueCharacter(c) || (isJoiner(before) && g_unichar_isalnum(c))) {
      ++run;
      continue;
    }
    cost += costOf(run + 1);
    run = 0;
  }
  return cost + costOf(run + 1);
}

// The characters' bounds, as Pango finds them, in code points: a bound
// before each character and one at the end.
std::vector<std::size_t> characterBounds(std::string_view utf8) {
  const auto characters = static_cast<std::size_t>(g_utf8_strlen(utf8.data(), static_cast<gssize>(utf8.size())));
  std::vector<PangoLogAttr> places(characters + 1);
  pango_get_log_attrs(utf8.data(), static_cast<int>(utf8.size()), -1, pango_language_get_default(), places.data(),
                      static_cast<int>(places.size()));
  std::vector<std::size_t> bounds;
  for (std::size_t at = 0; at < places.size(); ++at) {
    if (places[at].is_cursor_position || at == 0 || at == characters) bounds.push_back(at);
  }
  return bounds;
}

bool costMoreThanTheMost(const std::vector<std::size_t>& bounds) {
  std::size_t cost = 0;
  for (std::size_t i = 1; i < bounds.size() && cost <= kMostCost; ++i) cost += costOf(bounds[i] - bounds[i - 1]);
  return cost > kMostCost;
}

bool validForPango(std::string_view utf8) {
  return utf8.size() < static_cast<std::size_t>(G_MAXINT) &&
         g_utf8_validate_len(utf8.data(), static_cast<gsize>(utf8.size()), nullptr);
}

}  // namespace

bool holdsCharacterTooLong(std::string_view utf8) {
  if (utf8.size() <= kLongestCharacter || !validForPango(utf8)) return false;
  const char* at = utf8.data();
  const char* end = utf8.data() + utf8.size();
  const std::size_t cost = mostTheLongCharactersCost([&](gunichar& c) {
    if (at == end) return false;
    c = g_utf8_get_char(at);
    at = g_utf8_next_char(at);
    return true;
  });
  return cost > kMostCost && costMoreThanTheMost(characterBounds(utf8));
}

bool holdsCharacterTooLong(std::u16string_view text) {
  if (text.size() <= kLongestCharacter) return false;
  std::size_t at = 0;
  const std::size_t cost = mostTheLongCharactersCost([&](gunichar& c) {
    if (at == text.size()) return false;
    const char32_t unit = text[at++];
    if (unit >= 0xD800 && unit < 0xDC00 && at < text.size() && text[at] >= 0xDC00 && text[at] < 0xE000) {
      c = 0x10000 + ((unit - 0xD800) << 10) + (text[at++] - 0xDC00);
    } else {
      c = unit;
    }
    return true;
  });
  return cost > kMostCost && holdsCharacterTooLong(text::utf16ToUtf8(text));
}

std::string withLongCharactersCut(std::string_view utf8) {
  if (!holdsCharacterTooLong(utf8)) return std::string(utf8);
  const std::vector<std::size_t> bounds = characterBounds(utf8);
  std::string shown;
  const char* at = utf8.data();
  for (std::size_t i = 1; i < bounds.size(); ++i) {
    const std::size_t length = bounds[i] - bounds[i - 1];
    const char* kept = g_utf8_offset_to_pointer(at, static_cast<glong>(std::min(length, kLongCharacter)));
    shown.append(at, kept);
    at = g_utf8_offset_to_pointer(at, static_cast<glong>(length));
  }
  return shown;
}

std::string characterTooLongPhrase() {
  return "characters of more letters and marks than Tavro lays out in time: one of more than " +
         std::to_string(kLongestCharacter / 1000) +
         ",000 (a letter with as many accents over it), or many of hundreds each";
}

}  // namespace tavro::platform
