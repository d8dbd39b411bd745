/*
 * Gives paragraphs their screenplay element, estimates page counts and replaces or inserts script
 * text. Element kinds are plain strings held as a node's block type, and the free functions decide
 * which kind follows another and how many lines it takes. ScriptOps applies those rules through
 * ops_: kind and capital changes go as edit requests, while text replacement works on a flattened
 * view of the document that applyFlat writes back. Offsets and paragraph entries belong to the
 * view they were taken from, so each operation flattens anew.
 */
#include "tavro/editor/script_ops.hpp"

#include <tavro_platform/text/text_case.hpp>

#include <algorithm>
#include <unordered_map>

namespace tavro::editor {
namespace {

// Rounds up for a of zero or more and a positive b: 61 over 60 gives (61 + 59) / 60 = 2.
int ceilDiv(int a, int b) { return (a + b - 1) / b; }

// Turns \r\n into \n, so that counting \n afterwards gives the number of lines; a lone \r vanishes
// without a break.
std::u16string withoutCarriageReturns(std::u16string text) {
  std::erase(text, u'\r');
  return text;
}

// The pointer leads into view.paragraphs and is good only while that view lives.
const FlatParagraph* entryOf(const FlatView& view, const std::string& nodeId) {
  for (const auto& paragraph : view.paragraphs) {
    if (paragraph.nodeId == nodeId) return &paragraph;
  }
  return nullptr;
}

// The ids of count text nodes starting at the given one (or after it).
std::optional<std::vector<std::string>> textNodesFrom(const kit::Document& document, const std::string& nodeId,
                                                      std::size_t count, bool includeIt) {
  const auto index = document.indexOf(nodeId);
  if (!index) return std::nullopt;
  std::vector<std::string> ids;
  // Nodes that aren't text are stepped over without counting, and the list comes out shorter than
  // count if the document ends first.
  for (std::size_t i = includeIt ? *index : *index + 1; i < document.size() && ids.size() < count; ++i) {
    if (document.nodeAt(i).isText) ids.push_back(document.nodeAt(i).id);
  }
  return ids;
}

std::vector<std::string> allNodeIds(const kit::Document& document) {
  std::vector<std::string> ids;
  ids.reserve(document.size());
  for (const auto& node : document.nodes()) ids.push_back(node->id);
  return ids;
}

}  // namespace

const std::vector<std::string>& scriptCycle() {
  static const std::vector<std::string> cycle{"action",     "character",    "dialogue", "parenthetical",
                                              "transition", "sceneHeading", "shot"};
  return cycle;
}

// An unknown kind starts at action, and shot, the last one, wraps round to action.
std::string cycleScriptElement(const std::string& kind) {
  const auto& cycle = scriptCycle();
  const auto found = std::find(cycle.begin(), cycle.end(), kind);
  if (found == cycle.end()) return "action";
  return std::next(found) == cycle.end() ? cycle.front() : *std::next(found);
}

// The kind a new paragraph takes after one of the given kind. Dialogue and character alternate,
// and sceneHeading, action, shot and unknown kinds all lead to action.
std::string nextScriptElement(const std::string& kind) {
  if (kind == "character" || kind == "parenthetical") return "dialogue";
  if (kind == "dialogue") return "character";
  if (kind == "transition") return "sceneHeading";
  return "action";
}

// Estimates height from the length in UTF-16 units, at 60 to a line for action and unknown kinds,
// 35 for dialogue and 25 for parentheticals. An action of 61 units takes 2 lines plus 1, so 3; a
// parenthetical of 26 takes 2, with no extra line.
int scriptLines(const std::string& kind, const std::u16string& text) {
  const int n = static_cast<int>(text.size());
  if (kind == "sceneHeading" || kind == "transition" || kind == "shot") return 2;
  if (kind == "character") return 1;
  if (kind == "parenthetical") return n == 0 ? 1 : ceilDiv(n, 25);
  if (kind == "dialogue") return n == 0 ? 2 : ceilDiv(n, 35) + 1;
  return n == 0 ? 2 : ceilDiv(n, 60) + 1;
}

std::string ScriptOps::caretElement() const {
  const kit::Node* node = ops_.document().nodeById(ops_.caret().nodeId);
  return node == nullptr ? "action" : blockOf(*node);
}

void ScriptOps::setCaretElement(const std::string& kind) { ops_.setBlockType(ops_.caret().nodeId, kind); }

void ScriptOps::normaliseScriptElements() { normaliseScriptElements(allNodeIds(ops_.document())); }

// Gives each listed text node that is still a plain paragraph a kind derived from the text node
// before it. Three plain paragraphs opening a document become sceneHeading, action and action. Ids
// not in the document are dropped.
void ScriptOps::normaliseScriptElements(const std::vector<std::string>& nodeIds) {
  const kit::Document& document = ops_.document();
  std::vector<std::size_t> places;
  for (const auto& id : nodeIds) {
    if (const auto index = document.indexOf(id)) places.push_back(*index);
  }
  // Document order matters: each choice may rest on the kind just given to an earlier paragraph.
  std::sort(places.begin(), places.end());
  places.erase(std::unique(places.begin(), places.end()), places.end());
  // The requests run only after the loop, so the document still shows the old kinds; this map
  // holds the new ones meanwhile.
  std::unordered_map<std::size_t, std::string> given;
  auto kindAt = [&](std::size_t index) {
    const auto found = given.find(index);
    return found != given.end() ? found->second : blockOf(document.nodeAt(index));
  };
  std::vector<kit::RequestPtr> requests;
  for (const std::size_t index : places) {
    const kit::Node& node = document.nodeAt(index);
    if (!node.isText || blockOf(node) != "paragraph") continue;
    std::optional<std::string> previous;
    // Walks back to the nearest text node. At index 0 the body never runs, and the paragraph
    // becomes a sceneHeading.
    for (std::size_t i = index; i-- > 0 && !previous;) {
      if (document.nodeAt(i).isText) previous = kindAt(i);
    }
    const std::string kind = previous ? nextScriptElement(*previous) : "sceneHeading";
    given[index] = kind;
    requests.push_back(blockTypeRequest(node.id, kind));
  }
  if (!requests.empty()) ops_.editor().execute(requests);
}

void ScriptOps::uppercaseCuesAwayFromCaret() { uppercaseCuesAwayFromCaret(allNodeIds(ops_.document())); }

// Capitalises scene headings and character names, except the one holding the caret, whose id is
// returned so the caller can come back to it.
std::vector<std::string> ScriptOps::uppercaseCuesAwayFromCaret(const std::vector<std::string>& nodeIds) {
  const std::string caretNode = ops_.caret().nodeId;
  std::vector<std::string> atCaret;
  std::vector<kit::RequestPtr> requests;
  for (const auto& id : nodeIds) {
    const kit::Node* node = ops_.document().textNode(id);
    if (node == nullptr) continue;
    const std::string kind = blockOf(*node);
    if (kind != "sceneHeading" && kind != "character") continue;
    if (node->id == caretNode) {
      atCaret.push_back(id);
      continue;
    }
    const std::u16string& text = node->text.text();
    const std::u16string upper = platform::toUpperCase(text);
    // A text whose capitals are longer (ß) would move every offset after it.
    if (upper == text || upper.size() != text.size()) continue;
    requests.push_back(std::make_shared<kit::DeleteContentRequest>(
        kit::DocumentRange{{node->id, 0}, {node->id, node->text.length()}}));
    requests.push_back(std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{node->id, 0}, upper));
  }
  if (requests.empty()) return atCaret;
  kit::Editor& editor = ops_.editor();
  // Taken before the edits, since deleting and inserting text can move it. Its offsets still fit
  // afterwards because each new text has the old length.
  const auto selection = editor.selection();
  kit::Editor::Transaction transaction(editor);
  editor.execute(requests);
  if (selection) {
    editor.execute(std::make_shared<kit::ChangeSelectionRequest>(*selection, kit::SelectionReason::contentChange));
  }
  transaction.commit();
  return atCaret;
}

int ScriptOps::scriptPages() const {
  std::int64_t lines = 0;
  for (const auto& node : ops_.document().nodes()) {
    if (node->isText) lines += scriptLines(blockOf(*node), node->text.text());
  }
  return pagesFor(lines);
}

// Rounds up, so a single line already makes a page, and only zero lines give 0.
int ScriptOps::pagesFor(std::int64_t lines) {
  return lines == 0 ? 0 : static_cast<int>((lines + kLinesPerPage - 1) / kLinesPerPage);
}

void ScriptOps::replaceCaretParagraphText(const std::u16string& text) {
  // Comes before flatten, so that the view and its offsets match the document that clearPartial
  // leaves.
  ops_.clearPartial();
  const FlatView view = ops_.flatten();
  const auto [start, end] = flatParagraphAround(view.text, view.caretOffset);
  ops_.applyFlat(view, view.text.substr(0, start) + text + view.text.substr(end),
                 start + static_cast<int>(text.size()));
}

// Returns the ids of the text nodes that now hold the text, starting with nodeId, or nullopt if
// the view has no such paragraph. "A\nB" has one break, so two ids are asked for.
std::optional<std::vector<std::string>> ScriptOps::replaceParagraph(const std::string& nodeId,
                                                                    const std::u16string& text) {
  ops_.clearPartial();
  const FlatView view = ops_.flatten();
  const FlatParagraph* entry = entryOf(view, nodeId);
  if (entry == nullptr) return std::nullopt;
  const std::u16string clean = withoutCarriageReturns(text);
  const int start = entry->start;
  ops_.applyFlat(view, view.text.substr(0, start) + clean + view.text.substr(start + entry->length),
                 start + static_cast<int>(clean.size()));
  const auto lines = static_cast<std::size_t>(std::count(clean.begin(), clean.end(), u'\n')) + 1;
  return textNodesFrom(ops_.document(), nodeId, lines, true);
}

std::optional<std::vector<std::string>> ScriptOps::insertAfterParagraph(const std::string& nodeId,
                                                                        const std::u16string& text) {
  ops_.clearPartial();
  const FlatView view = ops_.flatten();
  const FlatParagraph* entry = entryOf(view, nodeId);
  if (entry == nullptr) return std::nullopt;
  const std::u16string clean = withoutCarriageReturns(text);
  const int end = entry->start + entry->length;
  // The added \n lies between the old paragraph and the new text. For a paragraph at 10 of length
  // 5, end is 15, so "AB" starts at 16 and the caret lands at 18.
  ops_.applyFlat(view, view.text.substr(0, end) + u"\n" + clean + view.text.substr(end),
                 end + 1 + static_cast<int>(clean.size()));
  const auto lines = static_cast<std::size_t>(std::count(clean.begin(), clean.end(), u'\n')) + 1;
  // The search starts behind nodeId, so the old paragraph is not among the ids returned.
  return textNodesFrom(ops_.document(), nodeId, lines, false);
}

}  // namespace tavro::editor
