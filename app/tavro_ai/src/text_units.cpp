/*
 * Measures, cuts and trims UTF-8 strings while counting in UTF-16 code units, without converting
 * them. Lengths are read from lead bytes alone, so the input is expected to be valid UTF-8.
 */
#include "text_units.hpp"

#include <cstdint>

namespace tavro::ai {
namespace {

// The tests run from the highest range down, so each needs only a lower bound. A stray
// continuation byte counts as one, which keeps the callers' loops moving forward.
std::size_t sequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  if (lead >= 0xC0) return 2;
  return 1;
}

// ECMAScript white space and line terminators other than the ASCII ones.
constexpr std::string_view kWideBlanks[] = {"\u00a0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004",
                                            "\u2005", "\u2006", "\u2007", "\u2008", "\u2009", "\u200a", "\u2028",
                                            "\u2029", "\u202f", "\u205f", "\u3000", "\ufeff"};

bool asciiBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

// Returns the size in bytes of one blank, or 0 when there is none, which is what ends the trimming
// loops.
std::size_t blankAtStart(std::string_view s) {
  if (s.empty()) return 0;
  if (asciiBlank(s.front())) return 1;
  for (std::string_view blank : kWideBlanks) {
    if (s.substr(0, blank.size()) == blank) return blank.size();
  }
  return 0;
}

std::size_t blankAtEnd(std::string_view s) {
  if (s.empty()) return 0;
  if (asciiBlank(s.back())) return 1;
  for (std::string_view blank : kWideBlanks) {
    if (s.size() >= blank.size() && s.substr(s.size() - blank.size()) == blank) return blank.size();
  }
  return 0;
}

}  // namespace

std::size_t utf16Length(std::string_view utf8) {
  std::size_t units = 0;
  for (std::size_t i = 0; i < utf8.size();) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(utf8[i]));
    // Four-byte sequences encode characters above U+FFFF, which take a surrogate pair in UTF-16.
    units += length == 4 ? 2 : 1;
    i += length;
  }
  return units;
}

std::string utf16Prefix(std::string_view utf8, std::size_t units) {
  std::size_t i = 0, used = 0;
  while (i < utf8.size()) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(utf8[i]));
    const std::size_t width = length == 4 ? 2 : 1;
    // Stops before a character that would only half fit: "a😀" with units 2 gives "a", since 1 + 2
    // exceeds 2.
    if (used + width > units) break;
    used += width;
    i += length;
  }
  // If the last sequence is cut short, i can run past the end, hence the limit.
  return std::string(utf8.substr(0, std::min(i, utf8.size())));
}

std::string trimBlanks(std::string_view text) {
  while (std::size_t n = blankAtStart(text)) text.remove_prefix(n);
  return trimBlanksEnd(text);
}

std::string trimBlanksEnd(std::string_view text) {
  while (std::size_t n = blankAtEnd(text)) text.remove_suffix(n);
  return std::string(text);
}

}  // namespace tavro::ai
