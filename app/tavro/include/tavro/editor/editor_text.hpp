#pragma once

#include <string>
#include <string_view>
#include <vector>

// Small helpers over paragraph text (UTF-16) shared by the editor core.
namespace tavro::editor {

inline constexpr char16_t kLineSeparator = u'\u2028';

// White space as trimming sees it: ASCII and Unicode spaces, line ends and
// the byte-order mark.
bool isWhiteSpace(char16_t unit);
std::u16string_view trimmed(std::u16string_view text);
// Every line feed as U+2028, or back.
std::u16string lineFeedsToSeparators(std::u16string text);
std::u16string separatorsToLineFeeds(std::u16string text);
// Pieces between each separator; n separators give n + 1 pieces.
std::vector<std::u16string> splitAt(std::u16string_view text, char16_t separator);

}  // namespace tavro::editor
