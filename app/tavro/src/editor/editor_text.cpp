#include "tavro/editor/editor_text.hpp"

#include <algorithm>

namespace tavro::editor {

bool isWhiteSpace(char16_t unit) {
  switch (unit) {
    case 0x09:
    case 0x0A:
    case 0x0B:
    case 0x0C:
    case 0x0D:
    case 0x20:
    case 0x85:
    case 0xA0:
    case 0x1680:
    case 0x2028:
    case 0x2029:
    case 0x202F:
    case 0x205F:
    case 0x3000:
    case 0xFEFF: return true;
    default: return unit >= 0x2000 && unit <= 0x200A;
  }
}

std::u16string_view trimmed(std::u16string_view text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isWhiteSpace(text[start])) ++start;
  while (end > start && isWhiteSpace(text[end - 1])) --end;
  return text.substr(start, end - start);
}

std::u16string lineFeedsToSeparators(std::u16string text) {
  std::replace(text.begin(), text.end(), u'\n', kLineSeparator);
  return text;
}

std::u16string separatorsToLineFeeds(std::u16string text) {
  std::replace(text.begin(), text.end(), kLineSeparator, u'\n');
  return text;
}

std::vector<std::u16string> splitAt(std::u16string_view text, char16_t separator) {
  std::vector<std::u16string> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == separator) {
      pieces.emplace_back(text.substr(start, i - start));
      start = i + 1;
    }
  }
  return pieces;
}

}  // namespace tavro::editor
