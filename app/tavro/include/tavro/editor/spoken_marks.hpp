#pragma once

#include "tavro/editor/document_mapping.hpp"
#include "tavro/editor/editor_ops.hpp"
#include "tavro/editor/mark_style.hpp"
#include "tavro/editor/speech_style.hpp"

#include <nlohmann/json_fwd.hpp>

#include <memory>
#include <optional>
#include <string>
#include <vector>

// Spoken marks: how read-aloud says a passage ("say it as", with an optional
// emotion and voice engine), as an attribution in the open editor and as
// spans in "meta/spoken.json".
namespace tavro::editor {

// All spoken marks share the id "spoken", so unequal ones never overlap.
class SpokenAttribution final : public kit::Attribution {
 public:
  SpokenAttribution(std::u16string say, SpeechStyle style) : say_(std::move(say)), style_(std::move(style)) {}
  const std::string& id() const override;
  bool equals(const kit::Attribution& other) const override;

  const std::u16string& say() const { return say_; }
  const SpeechStyle& style() const { return style_; }

 private:
  std::u16string say_;
  SpeechStyle style_;
};

using SpokenAttributionPtr = std::shared_ptr<const SpokenAttribution>;

struct SpokenSpan {
  std::string para;
  int start = 0;
  int end = 0;  // exclusive
  std::u16string say;
  std::optional<SpeechEmotion> emotion;
  std::optional<std::string> engine;

  // An unknown emotion name reads as none; a missing key or a wrong type throws.
  static SpokenSpan fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  bool operator==(const SpokenSpan&) const = default;
};

// Sets the spoken form of [start, end); without a form (or with only white
// space) clears the marks there.
struct SetSpokenRequest : kit::EditRequest {
  SetSpokenRequest(std::string nodeId, int start, int end, std::optional<std::u16string> say, SpeechStyle style)
      : nodeId(std::move(nodeId)), start(start), end(end), say(std::move(say)), style(std::move(style)) {}
  std::string nodeId;
  int start = 0;
  int end = 0;
  std::optional<std::u16string> say;
  SpeechStyle style;
};

kit::CommandPtr setSpokenHandler(kit::Editor& editor, const kit::EditRequest& request);

struct SpokenMark {
  int start = 0;
  int end = 0;  // exclusive
  SpokenAttributionPtr attribution;
};

// A mark's range with its text spoken as the replacement.
struct SpokenText {
  int start = 0;
  int end = 0;  // exclusive
  std::u16string text;
  bool operator==(const SpokenText&) const = default;
};

struct SpokenTarget {
  std::string nodeId;
  int start = 0;
  int end = 0;
  std::u16string text;
  std::optional<std::u16string> say;
  SpeechStyle style;
  bool operator==(const SpokenTarget&) const = default;
};

class SpokenOps {
 public:
  explicit SpokenOps(EditorOps& ops) : ops_(ops) {}

  // Whole marks that touch [from, to), also where they reach beyond it.
  std::vector<SpokenMark> spokenMarksIn(const std::string& nodeId, int from, int to) const;
  std::vector<SpokenText> spokenIn(const std::string& nodeId, int from, int to) const;
  // The selection within one paragraph, else the mark at or just before the caret.
  std::optional<SpokenTarget> spokenTarget() const;
  void setSpoken(const SpokenTarget& target, std::optional<std::u16string> say, SpeechStyle style = {});
  std::vector<SpokenSpan> collectSpoken(DocumentMapping& mapping) const;

 private:
  EditorOps& ops_;
};

// The text of [from, to) of a paragraph with marks spoken as their
// replacements; a mark that begins before from is left out entirely.
std::u16string speakable(const std::u16string& text, int from, int to, std::vector<SpokenText> marks);

// The spoken marks of one paragraph, with the paragraph id left for the caller.
std::vector<SpokenSpan> spokenSpansOf(const kit::Node& node);

kit::Document withSpoken(const kit::Document& document, const std::vector<SpokenSpan>& spans,
                         const DocumentMapping& mapping);

// A dotted line above the text, in the style's own line colour or color.
MarkStyle applySpokenStyle(const kit::AttributionSet& attributions, MarkStyle style, const MarkColor& color);

}  // namespace tavro::editor
