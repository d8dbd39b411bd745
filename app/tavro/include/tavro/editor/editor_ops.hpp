#pragma once

#include <tavro_editor_kit/editor.hpp>
#include <tavro_platform/async/clock.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The application's handle on the editor of one open document: where the
// caret is (also after the editor let go of its selection), edits through a
// flat plain-text view of the whole document, the partial dictation text,
// scene breaks and the word count.
namespace tavro::editor {

namespace kit = editor_kit;

// One paragraph of a flat view: its node and where its text lies.
struct FlatParagraph {
  std::string nodeId;
  int start = 0;
  int length = 0;
  bool operator==(const FlatParagraph&) const = default;
};

// The whole document as one plain text: paragraphs joined by "\n", line
// breaks inside a paragraph as U+2028, the partial text left out.
struct FlatView {
  std::u16string text;
  int caretOffset = 0;
  std::optional<int> selStart;
  std::optional<int> selEnd;
  std::vector<FlatParagraph> paragraphs;
};

// Live dictation text, shown behind the caret but never part of the text.
inline constexpr const char* kPartialAttribution = "partial";

// Removes the partial text wherever it is and, when text is not empty, puts
// it into the node at the offset carrying only the partial attribution.
struct SetPartialRequest : kit::EditRequest {
  SetPartialRequest(std::string nodeId, int offset, std::u16string text)
      : nodeId(std::move(nodeId)), offset(offset), text(std::move(text)) {}
  std::string nodeId;
  int offset = 0;
  std::u16string text;
};

class SetPartialCommand final : public kit::EditCommand {
 public:
  explicit SetPartialCommand(SetPartialRequest request) : request_(std::move(request)) {}
  void execute(kit::EditContext& context) override;

 private:
  SetPartialRequest request_;
};

class EditorOps {
 public:
  // A new editor with the application's request handlers, typing reactions
  // and undo grouping; the clock stamps its history steps.
  static std::shared_ptr<kit::Editor> createEditor(kit::Document document,
                                                   platform::Clock& clock = platform::systemClock());
  // [start, end) of the partial text in a paragraph, if it holds one.
  static std::optional<std::pair<int, int>> partialRange(const kit::AttributedText& text);
  static kit::CommandPtr setPartialHandler(kit::Editor& editor, const kit::EditRequest& request);

  EditorOps(std::shared_ptr<kit::Editor> editor, std::u16string sceneSeparator);
  ~EditorOps();
  EditorOps(const EditorOps&) = delete;
  EditorOps& operator=(const EditorOps&) = delete;

  kit::Editor& editor() const { return *editor_; }
  const kit::Document& document() const { return editor_->document(); }
  const std::u16string& sceneSeparator() const { return sceneSeparator_; }

  // The composer's selection, else the last one it had while its nodes exist.
  std::optional<kit::DocumentSelection> selection() const;
  // The selection's extent; the end of the last node without one.
  kit::DocumentPosition caret() const;
  // The caret's node and offset, 0 when the caret is not in text.
  std::pair<std::string, int> caretForResume() const;
  void placeCaret(const kit::DocumentPosition& position);
  // In the node at the clamped offset; at the document's end for an absent
  // or unknown node.
  void restoreCaret(const std::optional<std::string>& nodeId, int offset);
  // A sheet of fields ("Role:", "Goal:" …) opens at its first field left
  // empty: the end of the first paragraph that is only its heading; at the
  // document's end when every field is filled.
  void placeCaretAtFirstEmptyField();

  FlatView flatten() const;
  kit::DocumentPosition positionAt(const FlatView& view, int offset) const;
  // Edits the document so that its flat text becomes newText, touching only
  // the middle that differs, as one undo step of its own.
  void applyFlat(const FlatView& view, const std::u16string& newText, int caretOffset,
                 std::optional<int> newSelStart = std::nullopt, std::optional<int> newSelEnd = std::nullopt);

  void insertText(const std::u16string& text);
  void insertElement(const std::string& kind, const std::u16string& text);
  void insertSceneBreak();
  std::u16string precedingText(int max = 24) const;
  std::u16string lastParagraphText() const;

  void setPartial(const std::u16string& text);
  void clearPartial();
  bool hasPartial() const;

  void toggleStyle(const kit::AttributionPtr& attribution);
  int wordCount() const;

  // Sets a paragraph's block type; "paragraph" removes it.
  void setBlockType(const std::string& nodeId, const std::string& kind);

 private:
  void markSceneBreaks();

  std::shared_ptr<kit::Editor> editor_;
  std::u16string sceneSeparator_;
  std::optional<kit::DocumentSelection> remembered_;
  kit::ListenerId selectionListener_ = 0;
};

// The words of a paragraph as the document's count has them: the partial
// text left out, a scene break none.
int wordsIn(const kit::Node& node, const std::u16string& sceneSeparator);

// The block type request for a kind: "paragraph" clears it.
kit::RequestPtr blockTypeRequest(const std::string& nodeId, const std::string& kind);
// The kind of a node: its block type's id, "paragraph" without one.
std::string blockOf(const kit::Node& node);
// Start and end (exclusive) of the flat paragraph around a flat offset.
std::pair<int, int> flatParagraphAround(const std::u16string& text, int offset);
// A collapsed selection placed because the content changed.
kit::RequestPtr caretPlacement(const kit::DocumentPosition& position);

}  // namespace tavro::editor
