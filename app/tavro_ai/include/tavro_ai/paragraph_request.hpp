#pragma once

#include "tavro_ai/ai_mode.hpp"
#include "tavro_ai/context.hpp"
#include "tavro_ai/humaniser.hpp"
#include "tavro_ai/llm/chat_types.hpp"

#include <optional>
#include <string>
#include <utility>
#include <vector>

// The two messages of a request about the text, and its reply made usable.
namespace tavro::ai {

inline constexpr const char* kSceneNotesMarker = "---NOTES---";

struct ParagraphReply {
  std::string text;
  std::vector<LintIssue> issues;
  std::optional<std::string> refusal;
};

struct SceneNote {
  std::string name;
  std::string kind;  // "character" or "place"
  std::string text;
  bool operator==(const SceneNote&) const = default;
};

struct ParagraphRequest {
  static constexpr const char* kEditingRefusal =
      "The suggestion rewrites prose, which AI editing does not allow. That needs Full AI. Switch in Manage?";

  // Throws LlmException "AI is off." or NeedsFullAiException.
  static ChatRequest build(const std::vector<ContextBlock>& blocks, ModelFamily family, const Humaniser* humaniser,
                           const std::string& request, std::int64_t maxTokens, AiModePolicy mode,
                           const std::string& model, bool writeScene = false);
  static ParagraphReply parseReply(const std::string& reply, const Humaniser* humaniser, AiModePolicy mode,
                                   const std::optional<std::string>& target);
  static std::string cleanReply(const std::string& reply, const std::optional<std::string>& target = std::nullopt);
  // The prose before the marker, unchanged, and the notes after it.
  static std::pair<std::string, std::vector<SceneNote>> splitSceneNotes(const std::string& reply);
};

// Every run of blank lines removed: paragraphs one per line.
std::string collapseBlankLines(const std::string& text);
// The non-empty lines of the texts, trimmed, in order.
std::vector<std::string> splitParagraphs(const std::vector<std::string>& texts);

}  // namespace tavro::ai
