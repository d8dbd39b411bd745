/*
 * Decides which entries the overflow menu offers for the open document, and reads a session target
 * typed as text. The prefix of the document id tells manuscript, note and codex entry apart, and
 * the context's flags settle the rest.
 */
#include "tavro/bloc/write/overflow_entries.hpp"

#include "../shared/trimmed_text.hpp"

#include <charconv>
#include <string_view>

namespace tavro::bloc {

// Searching backwards from position 0 matches a prefix only: "note:7" is no manuscript,
// "my-note:7" is one, and a missing id is none.
bool isManuscript(const std::optional<std::string>& docId) {
  return docId && docId->rfind("note:", 0) != 0 && docId->rfind("codex:", 0) != 0;
}

std::optional<std::string> codexEntryOf(const std::optional<std::string>& docId) {
  constexpr std::string_view prefix = "codex:";
  if (!docId || !docId->starts_with(prefix)) return std::nullopt;
  return docId->substr(prefix.size());
}

// The table's order is the menu's order. Every row is built even when hidden, which is why the
// scene label needs a fallback.
std::vector<WriteMenuItem> overflowEntries(const OverflowContext& c) {
  const bool manuscript = isManuscript(c.docId);
  const bool codex = codexEntryOf(c.docId).has_value();
  const bool taggable = c.speakerColours && !c.isScript && manuscript;
  // A plan note or a codex entry is no node of the binder: it has no
  // inspector and is not split into two scenes.
  const std::pair<bool, WriteMenuItem> table[] = {
      {manuscript, {"inspector", "Info"}},
      {c.voiceOn && !c.wide, {"readAloud", "Read aloud"}},
      {taggable, {"speakers", "Tag obvious speakers"}},
      {c.canSayItAs, {"sayAs", "Say it as…"}},
      {c.canPronounceAs, {"pronounceAs", "Pronounce as…"}},
      {c.writeSceneLabel.has_value(), {"writeScene", c.writeSceneLabel.value_or("")}},
      {codex && c.codexCharacter, {"voice", "Voice…"}},
      {manuscript, {"split", "Split at cursor"}},
      {true, {"target", "Set target"}},
      {c.aiOn && !c.wide, {"suggest", "Suggest…"}},
  };
  std::vector<WriteMenuItem> shown;
  for (const auto& [visible, item] : table) {
    if (visible) shown.push_back(item);
  }
  return shown;
}

// The whole trimmed text must be a number of at least 1: " 500 " gives 500, while "500 words",
// "0", an empty text and a number too large for long long give nothing.
std::optional<long long> parseSessionTarget(const std::string& text) {
  const std::string trimmed = trimmedText(text);
  long long value = 0;
  const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (error != std::errc() || end != trimmed.data() + trimmed.size() || value < 1) return std::nullopt;
  return value;
}

}  // namespace tavro::bloc
