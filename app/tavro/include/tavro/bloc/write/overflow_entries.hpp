#pragma once

#include <optional>
#include <string>
#include <vector>

// Which document commands the write screen's More menu offers, in its
// order, for the open document, the settings and the window's width.
namespace tavro::bloc {

// At least this wide, the header holds Read aloud and Ask the assistant.
inline constexpr int kWideWindow = 840;

struct OverflowContext {
  std::optional<std::string> docId;
  bool isScript = false;
  bool wide = false;
  bool aiOn = false;     // the AI mode is not off and AI requests exist
  bool voiceOn = false;  // voice is on and reading aloud exists
  bool speakerColours = true;
  bool codexCharacter = false;  // the document is a character's codex entry
  std::optional<std::string> writeSceneLabel;
  bool canSayItAs = false;
  bool canPronounceAs = false;
};

struct WriteMenuItem {
  std::string id;  // its key is "write.menu." + id
  std::string label;

  bool operator==(const WriteMenuItem&) const = default;
};

// A document of the book: neither a plan note nor a codex entry.
bool isManuscript(const std::optional<std::string>& docId);

// The codex entry a document id names ("codex:" and the entry's id), if any.
std::optional<std::string> codexEntryOf(const std::optional<std::string>& docId);

std::vector<WriteMenuItem> overflowEntries(const OverflowContext& context);

// The daily target a typed text sets: a whole number of at least 1, else none.
std::optional<long long> parseSessionTarget(const std::string& text);

}  // namespace tavro::bloc
