/*
 * Each command works out its whole change from the document as it stands, then hands the editor a
 * list of requests in one execute call. The editing commands mostly start from selectedRange,
 * which turns a backward selection round and gives a caret as an empty range, so one path serves
 * both. Requests are written for the document as the earlier ones in the list leave it: the
 * clearing comes first, then insertions or splits from the range's start, and the caret last.
 * Copying runs from selectedLines to textOf, and pasteText feeds pasteLines.
 */
#include "keyboard_edits.hpp"

#include "tavro_text/offsets.hpp"

#include <algorithm>

namespace tavro::editor_kit::view::edits {
namespace {

// The request is built before the edits ahead of it have run, so the position must be one that
// exists after them.
RequestPtr selectAt(DocumentPosition position) {
  return std::make_shared<ChangeSelectionRequest>(DocumentSelection::collapsed(std::move(position)),
                                                  SelectionReason::userInteraction);
}

// The selection in document order; a caret at the end when there is none.
std::optional<DocumentRange> selectedRange(const Editor& editor) {
  const Document& document = editor.document();
  // A selection made backwards has its extent before its base; deletion and insertion rely on
  // start coming first.
  if (const auto& selection = editor.selection()) return document.ordered({selection->base, selection->extent});
  // Without a selection, the search from the back finds the last text node, passing over other
  // blocks that may end the document.
  for (auto node = document.nodes().rbegin(); node != document.nodes().rend(); ++node) {
    if ((*node)->isText) {
      const DocumentPosition end{(*node)->id, (*node)->text.length()};
      return DocumentRange{end, end};
    }
  }
  // With no text node to put a caret in there is no range, and the callers do nothing.
  return std::nullopt;
}

bool isEmpty(const DocumentRange& range) { return range.start == range.end; }

// Requests that clear the range and leave the caret at its start.
std::vector<RequestPtr> clearing(const DocumentRange& range) {
  std::vector<RequestPtr> requests;
  // A caret adds no deletion, so callers can append their own requests to the list either way.
  if (!isEmpty(range)) requests.push_back(std::make_shared<DeleteContentRequest>(range));
  return requests;
}

// The styles typed text takes: over a selection those of its first
// character, which the typing replaces (a word just made bold stays bold as
// it is typed over); at a caret the composer's.
AttributionSet typingStyles(const Editor& editor, const DocumentRange& range) {
  const Node* node = editor.document().textNode(range.start.nodeId);
  // A selection that starts at its paragraph's end, or outside text, has no first character to
  // take styles from, so the composer's are used.
  if (isEmpty(range) || node == nullptr || range.start.offset >= node->text.length()) return editor.composerStyles();
  const AttributionSet carried = styles::carriedOnByTyping();
  AttributionSet styles;
  for (const auto& attribution : node->text.attributionsAt(range.start.offset)) {
    // Attributions that typing does not carry on stay with the replaced text and are not given to
    // the new text.
    if (containsAttribution(carried, *attribution)) styles.push_back(attribution);
  }
  return styles;
}

void deleteAndPlaceCaret(Editor& editor, const DocumentRange& range) {
  // The start is still a valid place afterwards, since what is deleted lies after it. This holds
  // only for a range in document order.
  editor.execute({std::make_shared<DeleteContentRequest>(range), selectAt(range.start)});
}

}  // namespace

void typeText(Editor& editor, const std::u16string& text) {
  const auto range = selectedRange(editor);
  if (!range || text.empty()) return;
  auto requests = clearing(*range);
  // The styles are read here, before execute, while the character being replaced is still in the
  // document.
  requests.push_back(std::make_shared<InsertTextRequest>(range->start, text, typingStyles(editor, *range)));
  // Offsets count UTF-16 units, as the string's size does: two units typed at offset 3 leave the
  // caret at 5.
  requests.push_back(selectAt({range->start.nodeId, range->start.offset + static_cast<int>(text.size())}));
  editor.execute(requests);
}

void splitAtCaret(Editor& editor) {
  const auto range = selectedRange(editor);
  if (!range) return;
  auto requests = clearing(*range);
  // The new paragraph's id is made up here so that the caret request can name a paragraph that the
  // split has yet to create.
  const std::string id = newNodeId();
  requests.push_back(std::make_shared<SplitParagraphRequest>(range->start, id));
  requests.push_back(selectAt({id, 0}));
  editor.execute(requests);
}

void deleteBackward(Editor& editor) {
  const auto range = selectedRange(editor);
  if (!range) return;
  if (!isEmpty(*range)) return deleteAndPlaceCaret(editor, *range);
  const Document& document = editor.document();
  const Node* node = document.textNode(range->start.nodeId);
  if (node == nullptr) return;
  const int offset = range->start.offset;
  if (offset > 0) {
    // A character can take two UTF-16 units, so the step back is not simply offset - 1, which
    // could cut a pair in half.
    return deleteAndPlaceCaret(editor, {{node->id, text::previousCharacter(node->text.text(), offset)}, range->start});
  }
  const std::size_t index = *document.indexOf(node->id);
  // There is nothing to join at the document's start or after a block that is not text.
  if (index == 0 || !document.nodeAt(index - 1).isText) return;
  const Node& previous = document.nodeAt(index - 1);
  // The range holds just the break: with three units in the previous paragraph it runs from offset
  // 3 there to offset 0 here, and the caret lands at the join.
  deleteAndPlaceCaret(editor, {{previous.id, previous.text.length()}, range->start});
}

void deleteForward(Editor& editor) {
  const auto range = selectedRange(editor);
  if (!range) return;
  if (!isEmpty(*range)) return deleteAndPlaceCaret(editor, *range);
  const Document& document = editor.document();
  const Node* node = document.textNode(range->start.nodeId);
  if (node == nullptr) return;
  const int offset = range->start.offset;
  if (offset < node->text.length()) {
    return deleteAndPlaceCaret(editor, {range->start, {node->id, text::nextCharacter(node->text.text(), offset)}});
  }
  const std::size_t index = *document.indexOf(node->id);
  if (index + 1 >= document.size() || !document.nodeAt(index + 1).isText) return;
  // From this paragraph's end to the next one's start is only the break, so the caret keeps its
  // place while the next text joins on.
  deleteAndPlaceCaret(editor, {range->start, {document.nodeAt(index + 1).id, 0}});
}

void deleteToward(Editor& editor, const DocumentPosition& to) {
  const auto range = selectedRange(editor);
  if (!range) return;
  if (!isEmpty(*range)) return deleteAndPlaceCaret(editor, *range);
  // Ordering lets the target lie on either side: with the caret at 8 and the target at 3, units 3
  // to 8 go and the caret ends at 3. A target equal to the caret deletes nothing.
  const auto between = editor.document().ordered({range->start, to});
  if (between && !isEmpty(*between)) deleteAndPlaceCaret(editor, *between);
}

std::optional<DocumentPosition> paragraphEdge(const Editor& editor, bool forward) {
  const auto& selection = editor.selection();
  if (!selection) return std::nullopt;
  const Document& document = editor.document();
  const auto index = document.indexOf(selection->extent.nodeId);
  if (!index) return std::nullopt;
  const Node& node = document.nodeAt(*index);
  const int offset = selection->extent.offset;
  if (forward && offset < node.text.length()) return DocumentPosition{node.id, node.text.length()};
  if (!forward && offset > 0) return DocumentPosition{node.id, 0};
  if (forward && *index + 1 < document.size() && document.nodeAt(*index + 1).isText) {
    return DocumentPosition{document.nodeAt(*index + 1).id, 0};
  }
  if (!forward && *index > 0 && document.nodeAt(*index - 1).isText) {
    const Node& previous = document.nodeAt(*index - 1);
    return DocumentPosition{previous.id, previous.text.length()};
  }
  // At the document's edge, or beside a block that is not text, the answer is the caret's own
  // position, which deleteToward takes as nothing to delete.
  return selection->extent;
}

void overwriteText(Editor& editor, const std::u16string& text) {
  const auto range = selectedRange(editor);
  if (!range || text.empty()) return;
  const Node* node = editor.document().textNode(range->start.nodeId);
  if (!isEmpty(*range) || node == nullptr) return typeText(editor, text);
  const std::u16string& line = node->text.text();
  int end = range->start.offset;
  // Whole characters are counted, not UTF-16 units. Typing "ab" at offset 4 of "hello" moves end
  // from 4 to 5 and stops there: one character is removed, two go in, and the caret lands at 6.
  for (std::size_t typed = text::codePointsBefore(text, text.size()); typed > 0 && end < node->text.length(); --typed) {
    end = text::nextCharacter(line, end);
  }
  auto requests = clearing({range->start, {node->id, end}});
  requests.push_back(std::make_shared<InsertTextRequest>(range->start, text, editor.composerStyles()));
  requests.push_back(selectAt({range->start.nodeId, range->start.offset + static_cast<int>(text.size())}));
  editor.execute(requests);
}

void selectNone(Editor& editor) {
  const auto& selection = editor.selection();
  if (!selection || selection->isCollapsed()) return;
  editor.execute(selectAt(selection->extent));
}

void pasteText(Editor& editor, const std::u16string& text) {
  std::vector<CopiedLine> lines;
  std::size_t lineStart = 0;
  while (true) {
    // The last line has no line feed after it, so the search's "not found" becomes the text's end.
    // "a\n" gives "a" and an empty line; an empty text gives one empty line, which still clears
    // the selection.
    const std::size_t lineEnd = std::min(text.find(u'\n', lineStart), text.size());
    std::u16string line = text.substr(lineStart, lineEnd - lineStart);
    // Carriage returns are dropped wherever they stand, so CR LF makes one break and a lone CR
    // makes none.
    std::erase(line, u'\r');
    lines.push_back({CopiedRun{std::move(line), {}}});
    if (lineEnd >= text.size()) break;
    lineStart = lineEnd + 1;
  }
  pasteLines(editor, lines);
}

void pasteLines(Editor& editor, const std::vector<CopiedLine>& lines) {
  const auto range = selectedRange(editor);
  if (!range || lines.empty()) return;
  auto requests = clearing(*range);
  // This follows the insertion point through the requests. Pasting "ab" and "c" at offset 3
  // inserts at 3, splits at 5, inserts at 0 of the new paragraph and leaves the caret at 1 there,
  // before the text that followed the old caret.
  DocumentPosition at = range->start;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) {
      const std::string id = newNodeId();
      requests.push_back(std::make_shared<SplitParagraphRequest>(at, id));
      at = {id, 0};
    }
    for (const CopiedRun& run : lines[i]) {
      if (run.text.empty()) continue;
      requests.push_back(std::make_shared<InsertTextRequest>(at, run.text, run.styles));
      at.offset += static_cast<int>(run.text.size());
    }
  }
  requests.push_back(selectAt(at));
  editor.execute(requests);
}

void deleteSelection(Editor& editor) {
  const auto range = selectedRange(editor);
  if (range && !isEmpty(*range)) deleteAndPlaceCaret(editor, *range);
}

void selectAll(Editor& editor) {
  const Document& document = editor.document();
  if (document.empty()) return;
  const Node& last = document.nodeAt(document.size() - 1);
  editor.execute(std::make_shared<ChangeSelectionRequest>(
      DocumentSelection{{document.nodeAt(0).id, 0}, {last.id, last.text.length()}}, SelectionReason::userInteraction));
}

void toggleStyle(Editor& editor, const AttributionPtr& style) {
  const auto& selection = editor.selection();
  if (!selection) return;
  if (selection->isCollapsed()) return editor.toggleComposerStyle(style);
  editor.execute(std::make_shared<ToggleAttributionsRequest>(DocumentRange{selection->base, selection->extent},
                                                             AttributionSet{style}));
}

void moveByParagraph(Editor& editor, bool forward, bool extend) {
  if (!editor.selection()) return;
  const DocumentSelection selection = *editor.selection();
  const Document& document = editor.document();
  const auto index = document.indexOf(selection.extent.nodeId);
  if (!index) return;
  std::size_t target = *index;
  // The neighbour is taken only when the caret is already at this paragraph's edge, and then its
  // far edge is the goal, unlike paragraphEdge, which stops at the near one. At the document's
  // edge the target stays as it is.
  if (forward && selection.extent.offset >= document.nodeAt(target).text.length() && target + 1 < document.size()) {
    ++target;
  } else if (!forward && selection.extent.offset <= 0 && target > 0) {
    --target;
  }
  const Node& node = document.nodeAt(target);
  const DocumentPosition extent{node.id, forward ? node.text.length() : 0};
  editor.execute(std::make_shared<ChangeSelectionRequest>(
      extend ? DocumentSelection{selection.base, extent} : DocumentSelection::collapsed(extent),
      SelectionReason::userInteraction));
}

void moveToDocumentEdge(Editor& editor, bool forward, bool extend) {
  const Document& document = editor.document();
  if (document.empty()) return;
  const Node& node = document.nodeAt(forward ? document.size() - 1 : 0);
  const DocumentPosition extent{node.id, forward ? node.text.length() : 0};
  const auto& selection = editor.selection();
  // Extending needs a base to keep; without a selection the move places a plain caret.
  editor.execute(std::make_shared<ChangeSelectionRequest>(
      extend && selection ? DocumentSelection{selection->base, extent} : DocumentSelection::collapsed(extent),
      SelectionReason::userInteraction));
}

std::vector<CopiedLine> selectedLines(const Editor& editor) {
  const auto& selection = editor.selection();
  if (!selection || selection->isCollapsed()) return {};
  const Document& document = editor.document();
  const auto range = document.ordered({selection->base, selection->extent});
  if (!range) return {};
  const AttributionSet formatting = styles::carriedOnByTyping();
  const auto stylesAt = [&](const Node& node, int offset) {
    AttributionSet kept;
    for (const AttributionPtr& attribution : node.text.attributionsAt(offset)) {
      if (containsAttribution(formatting, *attribution)) kept.push_back(attribution);
    }
    return kept;
  };
  const auto same = [](const AttributionSet& a, const AttributionSet& b) {
    // Equal sizes and containment compare the styles whatever order they are listed in.
    return a.size() == b.size() &&
           std::all_of(a.begin(), a.end(), [&](const AttributionPtr& each) { return containsAttribution(b, *each); });
  };
  std::vector<CopiedLine> lines;
  const std::size_t first = *document.indexOf(range->start.nodeId);
  const std::size_t last = *document.indexOf(range->end.nodeId);
  for (std::size_t i = first; i <= last; ++i) {
    const Node& node = document.nodeAt(i);
    const int start = i == first ? range->start.offset : 0;
    // Only the first and last paragraphs are cut; those between are taken whole.
    const int end = i == last ? range->end.offset : node.text.length();
    CopiedLine line;
    // A block that is not text adds no runs but still gives an empty line, so the breaks around it
    // are kept.
    for (int offset = start; node.isText && offset < end; ++offset) {
      AttributionSet here = stylesAt(node, offset);
      // A run ends where the styles change: two bold units and a plain one make two runs.
      if (line.empty() || !same(line.back().styles, here)) line.push_back({u"", std::move(here)});
      line.back().text += node.text.text()[static_cast<std::size_t>(offset)];
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

std::u16string selectedText(const Editor& editor) { return textOf(selectedLines(editor)); }

std::u16string textOf(const std::vector<CopiedLine>& lines) {
  std::u16string text;
  bool first = true;
  for (const CopiedLine& line : lines) {
    // The break goes before each line but the first, so empty lines keep theirs and pasteText can
    // split the text back into as many lines.
    if (!first) text += u'\n';
    first = false;
    for (const CopiedRun& run : line) text += run.text;
  }
  return text;
}

}  // namespace tavro::editor_kit::view::edits
