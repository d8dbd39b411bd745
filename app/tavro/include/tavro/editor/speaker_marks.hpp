#pragma once

#include "tavro/editor/document_mapping.hpp"
#include "tavro/editor/editor_ops.hpp"
#include "tavro/editor/mark_style.hpp"

#include <tavro_editor_kit/reaction.hpp>

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Speaker marks: which character of the codex speaks a passage, as an
// attribution in the open editor and as spans in "meta/speakers.json"; and
// the reading-aloud marks "reading", "rendered0" and "rendered1".
namespace tavro::editor {

// The sentence being read aloud.
inline constexpr const char* kReadingAttribution = "reading";

// The colour of a character that has none of its own.
inline constexpr Argb kDefaultSpeakerColor = 0xFF6B6257;

// One attribution id per speaker, so marks of different speakers never
// conflict and marks of one speaker merge whatever their colour.
class SpeakerAttribution final : public kit::Attribution {
 public:
  SpeakerAttribution(std::string speakerId, Argb color);
  const std::string& id() const override { return id_; }
  bool equals(const kit::Attribution& other) const override;

  const std::string& speakerId() const { return speakerId_; }
  Argb color() const { return color_; }

 private:
  std::string speakerId_;
  Argb color_;
  std::string id_;
};

using SpeakerAttributionPtr = std::shared_ptr<const SpeakerAttribution>;

// A stored mark: offsets into the paragraph in UTF-16 code units, end exclusive.
struct SpeakerSpan {
  std::string para;
  int start = 0;
  int end = 0;
  std::string speaker;

  // Throws std::invalid_argument for a missing key or a value of the wrong type.
  static SpeakerSpan fromJson(const nlohmann::json& json);
  nlohmann::json toJson() const;
  bool operator==(const SpeakerSpan&) const = default;
};

// Removes every speaker mark from [start, end) and, with an attribution,
// marks that range; the range always covers at least one character.
struct SetSpeakerRequest : kit::EditRequest {
  SetSpeakerRequest(std::string nodeId, int start, int end, SpeakerAttributionPtr attribution)
      : nodeId(std::move(nodeId)), start(start), end(end), attribution(std::move(attribution)) {}
  std::string nodeId;
  int start = 0;
  int end = 0;
  SpeakerAttributionPtr attribution;
};

// Moves the "reading" mark to [start, end) of the node.
struct SetReadingRequest : kit::EditRequest {
  SetReadingRequest(std::string nodeId, int start, int end) : nodeId(std::move(nodeId)), start(start), end(end) {}
  std::string nodeId;
  int start = 0;
  int end = 0;
};

struct RenderedEntry {
  std::string nodeId;
  int start = 0;
  int end = 0;
  int index = 0;
};

// Replaces every rendered mark: even entries "rendered0", odd "rendered1".
struct SetRenderedRequest : kit::EditRequest {
  explicit SetRenderedRequest(std::vector<RenderedEntry> entries) : entries(std::move(entries)) {}
  std::vector<RenderedEntry> entries;
};

kit::CommandPtr setSpeakerHandler(kit::Editor& editor, const kit::EditRequest& request);
kit::CommandPtr setReadingHandler(kit::Editor& editor, const kit::EditRequest& request);
kit::CommandPtr setRenderedHandler(kit::Editor& editor, const kit::EditRequest& request);

// Text typed inside a marked passage joins its mark; text typed at a
// passage's edge does not.
class KeepSpeakerReaction final : public kit::EditReaction {
 public:
  void react(kit::Editor& editor, const std::vector<kit::EditEvent>& changes) override;
};

struct SpeakerTarget {
  std::string nodeId;
  int start = 0;
  int end = 0;
  std::u16string text;
  bool operator==(const SpeakerTarget&) const = default;
};

struct SpeakerRun {
  int start = 0;
  int end = 0;
  std::optional<std::string> speaker;
  bool operator==(const SpeakerRun&) const = default;
};

// The speaker operations on an open editor.
class SpeakerOps {
 public:
  explicit SpeakerOps(EditorOps& ops) : ops_(ops) {}

  // The selection within one paragraph, else the last quotation (or the
  // whole text) of the nearest non-blank paragraph at or before the caret.
  std::optional<SpeakerTarget> speakerTarget() const;
  SpeakerAttributionPtr speakerAtCaret() const;
  bool tagSpeakerAtCaret(const std::string& id, Argb color);
  void clearSpeakerAtCaret();
  std::vector<SpeakerSpan> collectSpeakers(DocumentMapping& mapping) const;
  std::vector<SpeakerRun> speakerRuns(const std::string& nodeId, int from, int to) const;

 private:
  EditorOps& ops_;
};

// The speaker marks of one paragraph, in the order it holds them, with the
// paragraph id left for the caller.
std::vector<SpeakerSpan> speakerSpansOf(const kit::Node& node);

// The first speaker attribution at an offset, or null.
SpeakerAttributionPtr speakerAt(const kit::AttributedText& text, int offset);

// The document with stored spans applied; spans of speakers without a colour
// are left out.
kit::Document withSpeakers(const kit::Document& document, const std::vector<SpeakerSpan>& spans,
                           const DocumentMapping& mapping, const std::map<std::string, Argb>& colors);

// An underline in the first speaker's colour at 75% opacity, 2.0 thick.
MarkStyle applySpeakerStyle(const kit::AttributionSet& attributions, MarkStyle style, bool show);

}  // namespace tavro::editor
