/*
 * Turns text typed in the settings into lists and builds short texts to show there. Both list
 * readers use one splitter, which trims the pieces and drops the empty ones.
 */
#include "tavro/bloc/settings/settings_edits.hpp"

#include "../shared/trimmed_text.hpp"

#include <tavro_platform/text/text_case.hpp>

namespace tavro::bloc {

namespace {

std::vector<std::string> pieces(std::string_view text, char separator, bool lowerCase) {
  std::vector<std::string> kept;
  std::size_t start = 0;
  // The start may equal the size, which gives an empty last piece after a closing separator; it is
  // then dropped. With commas, "Um, ,like" gives "um" and "like".
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find(separator, start), text.size());
    std::string piece = trimmedText(text.substr(start, end - start));
    // Goes through UTF-16 so that letters outside ASCII are lowered as well.
    if (lowerCase) piece = platform::toUtf8(platform::toLowerCase(platform::toUtf16(piece)));
    if (!piece.empty()) kept.push_back(std::move(piece));
    start = end + 1;
  }
  return kept;
}

}  // namespace

std::vector<std::string> commaSeparatedWords(std::string_view text) { return pieces(text, ',', true); }

std::vector<std::string> ruleLines(std::string_view text) { return pieces(text, '\n', false); }

// Splits a name at its capitals: "sceneBreak" becomes "Scene break" and "partI" becomes "Part I".
std::string kindLabel(std::string_view name) {
  std::string label;
  const auto upper = [](char c) { return c >= 'A' && c <= 'Z'; };
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c = name[i];
    if (upper(c)) {
      label += ' ';
      // A capital standing alone is a word of one letter: "I" stays "I".
      const bool alone = i + 1 == name.size() || upper(name[i + 1]);
      label += alone ? c : static_cast<char>(c - 'A' + 'a');
    } else {
      label += c;
    }
  }
  if (!label.empty() && label[0] >= 'a' && label[0] <= 'z') label[0] = static_cast<char>(label[0] - 'a' + 'A');
  return label;
}

std::string missingSlotsMessage(const std::vector<std::string>& missing) {
  if (missing.empty()) return "";
  std::string joined;
  for (const std::string& slot : missing) joined += (joined.empty() ? "" : " and ") + slot;
  return "Keep " + joined + ": it says what the command is about.";
}

}  // namespace tavro::bloc
