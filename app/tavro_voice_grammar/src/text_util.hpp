/*
 * Small string helpers for trimming, splitting, joining and classifying UTF-16 text, which take
 * views and return new strings. Positions and lengths count UTF-16 units, not characters.
 */
#pragma once

#include <tavro_platform/text/text_case.hpp>
#include <tavro_platform/text/word_characters.hpp>
#include <tavro_text/char_class.hpp>
#include <tavro_text/utf.hpp>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Small code-point helpers the grammar shares.
namespace tavro::voice::detail {

inline char32_t codePointAt(std::u16string_view text, std::size_t pos) {
  return text::decodeUtf16(text, pos).codePoint;
}

inline bool isLetterOrDigit(char32_t c) { return platform::isWordCharacter(c); }

inline std::u16string trimmed(std::u16string_view text) {
  std::size_t a = 0;
  // One past the last unit kept. For blank text the first loop brings a up to b, and the result is
  // empty.
  std::size_t b = text.size();
  while (a < b && text::isEcmaScriptWhiteSpace(text[a])) ++a;
  while (b > a && text::isEcmaScriptWhiteSpace(text[b - 1])) --b;
  return std::u16string(text.substr(a, b - a));
}

// Splits at runs of white space, dropping empty parts.
inline std::vector<std::u16string> splitBlanks(std::u16string_view text) {
  std::vector<std::u16string> parts;
  std::u16string current;
  for (char16_t c : text) {
    if (text::isEcmaScriptWhiteSpace(c)) {
      if (!current.empty()) parts.push_back(std::move(current));
      // A moved-from string has an unspecified value, so it must be cleared before reuse.
      current.clear();
    } else {
      current.push_back(c);
    }
  }
  // The last word has no blank after it to push it.
  if (!current.empty()) parts.push_back(std::move(current));
  return parts;
}

inline std::u16string joined(const std::vector<std::u16string>& words, std::u16string_view separator = u" ") {
  std::u16string out;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += separator;
    out += words[i];
  }
  return out;
}

inline bool endsWith(std::u16string_view text, std::u16string_view tail) {
  // The size test keeps the subtraction from wrapping. An empty tail always matches.
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

// The first character whose upper and lower case differ, upper-cased.
std::u16string capFirst(std::u16string_view word);

}  // namespace tavro::voice::detail
