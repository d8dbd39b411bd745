#pragma once

#include "tavro/editor/editor_ops.hpp"

#include <optional>
#include <string>
#include <vector>

// The rules of script documents (scene headings, action, character cues,
// dialogue...) and the paragraph-level flat edits that the script bar and
// the AI features use.
namespace tavro::editor {

// The order in which the script bar cycles: action, character, dialogue,
// parenthetical, transition, sceneHeading, shot.
const std::vector<std::string>& scriptCycle();
// The element after kind in the cycle; "action" for a kind outside it.
std::string cycleScriptElement(const std::string& kind);
// The element that follows a paragraph of this kind.
std::string nextScriptElement(const std::string& kind);
// Estimated printed lines of one paragraph.
int scriptLines(const std::string& kind, const std::u16string& text);

class ScriptOps {
 public:
  static constexpr int kLinesPerPage = 55;

  explicit ScriptOps(EditorOps& ops) : ops_(ops) {}

  std::string caretElement() const;
  void setCaretElement(const std::string& kind);
  // Plain paragraphs of a script take the element that follows the one before.
  void normaliseScriptElements();
  // The same for these nodes only, when all others already have an element.
  void normaliseScriptElements(const std::vector<std::string>& nodeIds);
  // Scene headings and cues in capitals, except the one holding the caret.
  void uppercaseCuesAwayFromCaret();
  // The same for these nodes only; gives back the cue holding the caret, if
  // it is one of them, to be looked at again once the caret leaves.
  std::vector<std::string> uppercaseCuesAwayFromCaret(const std::vector<std::string>& nodeIds);
  int scriptPages() const;
  static int pagesFor(std::int64_t lines);

  void replaceCaretParagraphText(const std::u16string& text);
  // The ids of the nodes that now hold the text, or none when the node is gone.
  std::optional<std::vector<std::string>> replaceParagraph(const std::string& nodeId, const std::u16string& text);
  // The ids of the inserted nodes, or none when the node is gone.
  std::optional<std::vector<std::string>> insertAfterParagraph(const std::string& nodeId, const std::u16string& text);

 private:
  EditorOps& ops_;
};

}  // namespace tavro::editor
