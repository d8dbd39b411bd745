#include "tavro/bloc/write/overflow_entries.hpp"

#include "../shared/trimmed_text.hpp"

#include <charconv>

namespace tavro::bloc {

bool isManuscript(const std::optional<std::string>& docId) {
  return docId && docId->rfind("note:", 0) != 0 && docId->rfind("codex:", 0) != 0;
}

std::vector<WriteMenuItem> overflowEntries(const OverflowContext& c) {
  const bool manuscript = isManuscript(c.docId);
  const bool codex = c.docId && c.docId->rfind("codex:", 0) == 0;
  const bool taggable = c.speakerColours && !c.isScript && manuscript;
  const std::pair<bool, WriteMenuItem> table[] = {
      {true, {"inspector", "Info"}},
      {c.voiceOn && !c.wide, {"readAloud", "Read aloud"}},
      {taggable, {"speakers", "Tag obvious speakers"}},
      {c.canSayItAs, {"sayAs", "Say it as…"}},
      {c.canPronounceAs, {"pronounceAs", "Pronounce as…"}},
      {c.writeSceneLabel.has_value(), {"writeScene", c.writeSceneLabel.value_or("")}},
      {codex && c.codexCharacter, {"voice", "Voice…"}},
      {true, {"split", "Split at cursor"}},
      {true, {"target", "Set target"}},
      {c.aiOn && !c.wide, {"suggest", "Suggest…"}},
  };
  std::vector<WriteMenuItem> shown;
  for (const auto& [visible, item] : table) {
    if (visible) shown.push_back(item);
  }
  return shown;
}

std::optional<long long> parseSessionTarget(const std::string& text) {
  const std::string trimmed = trimmedText(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace tavro::bloc
