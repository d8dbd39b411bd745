#pragma once

#include <string>
#include <string_view>

// White space as the export sees it: ASCII blanks and line ends.
namespace tavro::scriv_export {

inline bool isBlankCharacter(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

inline bool isBlank(std::string_view text) {
  for (char c : text) {
    if (!isBlankCharacter(c)) return false;
  }
  return true;
}

inline std::string trimmed(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && isBlankCharacter(text[begin])) ++begin;
  while (end > begin && isBlankCharacter(text[end - 1])) --end;
  return std::string(text.substr(begin, end - begin));
}

}  // namespace tavro::scriv_export
