/*
 * Edits the document mostly through a flat view, in which the text nodes are joined by line feeds
 * and a line feed inside a node becomes U+2028. An inserting method clears the partial text,
 * flattens, composes the whole new text and gives it to applyFlat, which finds the changed stretch
 * and carries it out as editor requests in one transaction. Flat offsets count UTF-16 units and
 * belong to the view they were taken from. Partial text is provisional text marked by an
 * attribution; the flat view and the word count leave it out. The last selection is remembered for
 * when the editor has none.
 */
#include "tavro/editor/editor_ops.hpp"

#include "tavro/editor/editor_text.hpp"
#include "tavro/editor/node_ids.hpp"
#include "tavro/editor/smart_punctuation.hpp"
#include "tavro/editor/speaker_marks.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <tavro_format/document_text.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <algorithm>

namespace tavro::editor {
namespace {

// The node's text as the flat view holds it: the partial text removed and
// line feeds as U+2028.
std::u16string flatTextOf(const kit::Node& node) {
  std::u16string text = node.text.text();
  if (const auto partial = EditorOps::partialRange(node.text))
    text.erase(partial->first, partial->second - partial->first);
  return lineFeedsToSeparators(std::move(text));
}

// The flat offset of a position, or none when it is not in a text node.
std::optional<int> flatOffsetOf(const kit::Document& document, const FlatView& view,
                                const kit::DocumentPosition& position) {
  const kit::Node* node = document.textNode(position.nodeId);
  if (node == nullptr) return std::nullopt;
  for (const auto& paragraph : view.paragraphs) {
    if (paragraph.nodeId != position.nodeId) continue;
    int offset = position.offset;
    // Node offsets include the partial text, flat ones do not. With partial text at 5 to 9, offset
    // 12 becomes 8, and offset 7, inside it, becomes 5.
    if (const auto partial = EditorOps::partialRange(node->text); partial && partial->first < offset) {
      offset = std::clamp(offset - (partial->second - partial->first), partial->first, paragraph.length);
    }
    return paragraph.start + std::clamp(offset, 0, paragraph.length);
  }
  return std::nullopt;
}

}  // namespace

// Gives the start and the exclusive end of the paragraph around a. In "ab\ncd" offset 4 gives 3
// and 5; offset 2, on the break itself, belongs to the paragraph before it and gives 0 and 2.
std::pair<int, int> flatParagraphAround(const std::u16string& text, int a) {
  const auto next = text.find(u'\n', static_cast<std::size_t>(a));
  const int end = next == std::u16string::npos ? static_cast<int>(text.size()) : static_cast<int>(next);
  int start = 0;
  // At offset 0 nothing lies before, and a - 1 would be negative.
  if (a > 0) {
    const auto previous = text.rfind(u'\n', static_cast<std::size_t>(a - 1));
    start = previous == std::u16string::npos ? 0 : static_cast<int>(previous) + 1;
  }
  return {start, end};
}

// "paragraph" stands for body, which has no block type, hence the null.
kit::RequestPtr blockTypeRequest(const std::string& nodeId, const std::string& kind) {
  return std::make_shared<kit::ChangeBlockTypeRequest>(nodeId, kind == "paragraph" ? nullptr : kit::named(kind));
}

std::string blockOf(const kit::Node& node) { return node.blockTypeId(); }

kit::RequestPtr caretPlacement(const kit::DocumentPosition& position) {
  return std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed(position),
                                                       kit::SelectionReason::contentChange);
}

// First removes the partial text from every node, then inserts the new one, so one request
// replaces the former text. An empty text only clears.
void SetPartialCommand::execute(kit::EditContext& context) {
  std::vector<kit::NodePtr> cleared;
  for (const auto& node : context.document().nodes()) {
    if (!node->isText) continue;
    const auto range = EditorOps::partialRange(node->text);
    if (!range) continue;
    kit::Node changed = *node;
    // Copied before the removal, since the report below needs the text that is gone.
    const std::u16string removed = node->text.text().substr(range->first, range->second - range->first);
    changed.text.removeText(range->first, range->second);
    cleared.push_back(std::make_shared<const kit::Node>(std::move(changed)));
    context.report(kit::TextDeletion{node->id, range->first, removed});
  }
  // Replaced only after the walk, so that the node list does not change while it is iterated.
  for (auto& node : cleared) context.replaceNode(std::move(node));
  if (request_.text.empty()) return;
  // Looked up after the replacement: the offset below is clamped to the text without the former
  // partial text.
  const kit::Node* node = context.document().textNode(request_.nodeId);
  if (node == nullptr) return;
  kit::Node changed = *node;
  const int offset = changed.text.insertText(std::clamp(request_.offset, 0, node->text.length()), request_.text,
                                             {kit::named(kPartialAttribution)});
  context.replaceNode(std::make_shared<const kit::Node>(std::move(changed)));
  context.report(kit::TextInsertion{request_.nodeId, offset, request_.text});
}

std::shared_ptr<kit::Editor> EditorOps::createEditor(kit::Document document, platform::Clock& clock) {
  kit::EditorOptions options;
  options.handlers = {setPartialHandler, setSpeakerHandler, setSpokenHandler, setReadingHandler, setRenderedHandler};
  options.reactions = tavroEditorReactions();
  // Read-aloud's marks follow the voice, not the author: never undo steps.
  options.transientAttributions = {kReadingAttribution, "rendered0", "rendered1"};
  // Every flat edit carries an undo boundary, which keeps it apart; caret
  // moves merge, and a run of typing is one step until a pause of about a
  // second, a caret move or a sentence's end (a step per keystroke, as
  // grouping only within 100 ms gives at an author's speed, makes undo
  // take a sentence back letter by letter).
  options.mergePolicy = std::make_shared<kit::ChainedMergePolicy>(std::vector<kit::MergePolicyPtr>{
      std::make_shared<kit::UndoBoundaryMergePolicy>(),
      std::make_shared<kit::MergeRepeatSelectionChangesPolicy>(),
      std::make_shared<kit::MergeTypingRunPolicy>(),
  });
  // The options hold the clock's address, so the clock must outlive its use by the editor.
  options.clock = &clock;
  // A document of more paragraphs, or with a longer one or a longer
  // character, would not open again.
  options.maxParagraphs = format::kMaxDocumentParagraphs;
  options.maxParagraphLength = platform::kMaxParagraphLength;
  options.refuseLongCharacters = true;
  return std::make_shared<kit::Editor>(std::move(document), std::move(options));
}

// Gives the start and the exclusive end, from the first span's start to the last span's end: spans
// 3 to 5 and 6 to 8 give 3 and 9. Empty text returns early, as its last index would be -1.
std::optional<std::pair<int, int>> EditorOps::partialRange(const kit::AttributedText& text) {
  if (text.empty()) return std::nullopt;
  const auto spans = text.spansInRange(0, text.length() - 1, [](const kit::Attribution& attribution) {
    return attribution.id() == kPartialAttribution;
  });
  if (spans.empty()) return std::nullopt;
  return std::pair{spans.front().start, spans.back().end + 1};
}

// Null means that the request is not one for this handler.
kit::CommandPtr EditorOps::setPartialHandler(kit::Editor&, const kit::EditRequest& request) {
  if (const auto* typed = dynamic_cast<const SetPartialRequest*>(&request)) {
    return std::make_shared<SetPartialCommand>(*typed);
  }
  return nullptr;
}

EditorOps::EditorOps(std::shared_ptr<kit::Editor> editor, std::u16string sceneSeparator)
    : editor_(std::move(editor)), sceneSeparator_(std::move(sceneSeparator)) {
  // The listener hears only later changes, so the selection already present is taken here.
  remembered_ = editor_->selection();
  selectionListener_ = editor_->addSelectionListener([this](const kit::SelectionNotice& notice) {
    // A notice without a selection is passed over, which keeps the last one for selection() to
    // fall back on.
    if (notice.selection) remembered_ = notice.selection;
  });
}

// The listener captures this and must not outlive it.
EditorOps::~EditorOps() { editor_->removeSelectionListener(selectionListener_); }

// The remembered selection serves only while both of its nodes are still in the document.
std::optional<kit::DocumentSelection> EditorOps::selection() const {
  if (const auto& current = editor_->selection()) return current;
  if (remembered_ && document().nodeById(remembered_->base.nodeId) != nullptr &&
      document().nodeById(remembered_->extent.nodeId) != nullptr) {
    return remembered_;
  }
  return std::nullopt;
}

// Without a selection the caret is the end of the last node, or an empty position in an empty
// document.
kit::DocumentPosition EditorOps::caret() const {
  if (const auto current = selection()) return current->extent;
  if (document().empty()) return {};
  const kit::Node& last = *document().nodes().back();
  return {last.id, last.isText ? last.text.length() : 0};
}

std::pair<std::string, int> EditorOps::caretForResume() const {
  const auto position = caret();
  return {position.nodeId, document().textNode(position.nodeId) != nullptr ? position.offset : 0};
}

void EditorOps::placeCaret(const kit::DocumentPosition& position) { editor_->execute(caretPlacement(position)); }

// The text may be shorter than when the offset was noted, so it is clamped. A missing node or one
// without text sends the caret to the end of the document.
void EditorOps::restoreCaret(const std::optional<std::string>& nodeId, int offset) {
  if (nodeId) {
    if (const kit::Node* node = document().textNode(*nodeId)) {
      placeCaret({*nodeId, std::clamp(offset, 0, node->text.length())});
      return;
    }
  }
  if (document().empty()) return;
  const kit::Node& last = *document().nodes().back();
  placeCaret({last.id, last.isText ? last.text.length() : 0});
}

// An empty field is a paragraph whose last character other than a space is a colon. For "Age: "
// the caret goes to 5, behind the space. Without such a paragraph it goes to the end of the
// document.
void EditorOps::placeCaretAtFirstEmptyField() {
  for (const auto& node : document().nodes()) {
    if (!node->isText) continue;
    const std::u16string& text = node->text.text();
    const std::size_t last = text.find_last_not_of(u' ');
    if (last != std::u16string::npos && text[last] == u':') {
      placeCaret({node->id, node->text.length()});
      return;
    }
  }
  restoreCaret(std::nullopt, 0);
}

FlatView EditorOps::flatten() const {
  FlatView view;
  for (const auto& node : document().nodes()) {
    if (!node->isText) continue;
    // Tests the paragraphs and not the text, so that an empty first paragraph still gets its
    // break.
    if (!view.paragraphs.empty()) view.text.push_back(u'\n');
    const std::u16string text = flatTextOf(*node);
    view.paragraphs.push_back({node->id, static_cast<int>(view.text.size()), static_cast<int>(text.size())});
    view.text += text;
  }
  // Uses the editor's own selection, not the remembered one; without it the caret is the end of
  // the text.
  const auto& current = editor_->selection();
  const int length = static_cast<int>(view.text.size());
  view.caretOffset = length;
  if (current) {
    const auto extent = flatOffsetOf(document(), view, current->extent);
    view.caretOffset = extent.value_or(length);
    const int base = flatOffsetOf(document(), view, current->base).value_or(view.caretOffset);
    // selStart and selEnd stay unset for a collapsed selection, and callers then use the caret.
    if (base != view.caretOffset) {
      view.selStart = std::min(base, view.caretOffset);
      view.selEnd = std::max(base, view.caretOffset);
    }
  }
  return view;
}

// An offset on a break belongs to the end of the paragraph before it. With paragraphs at 0 and 3,
// each of length 2, offset 2 is the end of the first and 3 the start of the second. Offsets past
// the text give its end.
kit::DocumentPosition EditorOps::positionAt(const FlatView& view, int offset) const {
  for (const auto& paragraph : view.paragraphs) {
    if (paragraph.start + paragraph.length >= offset) {
      return {paragraph.nodeId, std::clamp(offset - paragraph.start, 0, paragraph.length)};
    }
  }
  if (view.paragraphs.empty()) return {};
  const auto& last = view.paragraphs.back();
  return {last.nodeId, last.length};
}

// Turns a whole new text into the smallest single replacement. From "one two" to "one big two" the
// common prefix is 4 and the suffix 3, so only "big " is inserted. Nodes outside the changed
// stretch keep their ids and attributions. The view must match the document as it stands, without
// partial text, because its offsets are used as node offsets.
void EditorOps::applyFlat(const FlatView& view, const std::u16string& newText, int caretOffset,
                          std::optional<int> newSelStart, std::optional<int> newSelEnd) {
  const std::u16string& oldText = view.text;
  const int oldLength = static_cast<int>(oldText.size());
  const int newLength = static_cast<int>(newText.size());
  int prefix = 0;
  while (prefix < oldLength && prefix < newLength && oldText[prefix] == newText[prefix]) ++prefix;
  int suffix = 0;
  // The suffix may not reach into the prefix: from "aa" to "aaa" the prefix is 2, the suffix 0,
  // and one "a" is inserted.
  while (suffix < oldLength - prefix && suffix < newLength - prefix &&
         oldText[oldLength - 1 - suffix] == newText[newLength - 1 - suffix]) {
    ++suffix;
  }
  const std::u16string inserted = newText.substr(prefix, newLength - suffix - prefix);
  // Refused before any of it is done, as the editor refuses a paste.
  const auto breaksIn = [](auto from, auto to) { return static_cast<std::size_t>(std::count(from, to, u'\n')); };
  const std::size_t added = breaksIn(inserted.begin(), inserted.end());
  const std::size_t removed =
      breaksIn(oldText.begin() + prefix, oldText.begin() + std::max(prefix, oldLength - suffix));
  // Only a net gain in breaks can exceed the limit, so an edit that removes as many as it adds
  // passes.
  if (added > removed && document().size() + (added - removed) > format::kMaxDocumentParagraphs) {
    throw kit::ParagraphLimitReached(format::kMaxDocumentParagraphs);
  }
  // Each paragraph of the new text that the edit reaches stays within the
  // longest one laid out.
  const std::size_t reachedFrom = static_cast<std::size_t>(prefix);
  const std::size_t reachedTo = static_cast<std::size_t>(newLength - suffix);
  // Checking starts at the beginning of the paragraph the prefix ends in, since its unchanged part
  // counts towards the length.
  const std::size_t breakBefore = reachedFrom == 0 ? std::u16string::npos : newText.rfind(u'\n', reachedFrom - 1);
  for (std::size_t start = breakBefore == std::u16string::npos ? 0 : breakBefore + 1;;) {
    // When no break follows, npos is cut down to the text's size.
    const std::size_t end = std::min(newText.find(u'\n', start), newText.size());
    if (end - start > platform::kMaxParagraphLength) throw kit::ParagraphTooLong(platform::kMaxParagraphLength);
    // This paragraph holds the end of the edit; those after it are unchanged.
    if (end >= reachedTo) break;
    start = end + 1;
  }

  kit::Editor::Transaction transaction(*editor_);
  // Keeps this edit from merging with the undo step before it.
  editor_->execute(std::make_shared<kit::UndoBoundaryRequest>());
  FlatView current = view;
  if (prefix < oldLength - suffix) {
    editor_->execute(std::make_shared<kit::DeleteContentRequest>(
        kit::DocumentRange{positionAt(view, prefix), positionAt(view, oldLength - suffix)}));
    // The deletion may have joined paragraphs, so the view is taken again. prefix still holds, as
    // nothing before it changed.
    current = flatten();
  }
  if (!inserted.empty()) {
    kit::DocumentPosition point = positionAt(current, prefix);
    const auto lines = splitAt(inserted, u'\n');
    for (std::size_t k = 0; k < lines.size(); ++k) {
      if (k > 0) {
        // Ids are gathered again for each split, so that each new one also differs from those just
        // added.
        const std::string id = format::newParagraphId(nodeIds(document()));
        editor_->execute(std::make_shared<kit::SplitParagraphRequest>(point, id));
        // Text behind the split moves into the new paragraph, and the next line goes in before it.
        point = {id, 0};
      }
      // Inside a node a line break is a line feed again; U+2028 serves the flat view.
      const std::u16string line = separatorsToLineFeeds(lines[k]);
      if (line.empty()) continue;
      editor_->execute(std::make_shared<kit::InsertTextRequest>(point, line));
      point.offset += static_cast<int>(line.size());
    }
  }
  markSceneBreaks();
  // The caret and selection offsets count in the new text, so they need a view taken after the
  // edit.
  const FlatView after = flatten();
  if (newSelStart && newSelEnd && *newSelStart != *newSelEnd) {
    editor_->execute(std::make_shared<kit::ChangeSelectionRequest>(
        kit::DocumentSelection{positionAt(after, *newSelStart), positionAt(after, *newSelEnd)},
        kit::SelectionReason::contentChange));
  } else {
    editor_->execute(
        caretPlacement(positionAt(after, std::clamp(caretOffset, 0, static_cast<int>(after.text.size())))));
  }
  transaction.commit();
}

// Brings block types into line with the text in both directions: a paragraph that is just the
// separator becomes a scene break, and a scene break that no longer is becomes body. The requests
// are gathered first, so the nodes are not changed during the walk.
void EditorOps::markSceneBreaks() {
  std::vector<kit::RequestPtr> requests;
  for (const auto& node : document().nodes()) {
    if (!node->isText) continue;
    const bool isSeparator = trimmed(node->text.text()) == sceneSeparator_;
    const bool isBreak = blockOf(*node) == "sceneBreak";
    if (isSeparator && !isBreak) requests.push_back(blockTypeRequest(node->id, "sceneBreak"));
    if (!isSeparator && isBreak) requests.push_back(blockTypeRequest(node->id, "paragraph"));
  }
  if (!requests.empty()) editor_->execute(requests);
}

void EditorOps::insertText(const std::u16string& text) {
  // Partial text must go before the view is taken, or flat offsets behind it would miss their
  // place in the node.
  clearPartial();
  const FlatView view = flatten();
  const int start = view.selStart.value_or(view.caretOffset);
  const int end = view.selEnd.value_or(view.caretOffset);
  // Replaces a selection: in "one two" with 4 to 7 selected, "six" gives "one six" and a caret at
  // 7.
  const std::u16string next = view.text.substr(0, start) + text + view.text.substr(end);
  applyFlat(view, next, start + static_cast<int>(text.size()));
}

// The element goes after the whole paragraph at the caret, even when the caret is in its middle;
// an empty paragraph is filled instead.
void EditorOps::insertElement(const std::string& kind, const std::u16string& text) {
  clearPartial();
  const FlatView view = flatten();
  const auto [start, end] = flatParagraphAround(view.text, view.caretOffset);
  const int textLength = static_cast<int>(text.size());
  if (end > start) {
    applyFlat(view, view.text.substr(0, end) + u"\n" + text + view.text.substr(end), end + 1 + textLength);
  } else {
    applyFlat(view, view.text.substr(0, start) + text + view.text.substr(start), start + textLength);
  }
  // applyFlat left the caret at the end of the inserted text, so its node is the one to be given
  // the kind.
  editor_->execute(blockTypeRequest(caret().nodeId, kind));
}

void EditorOps::insertSceneBreak() {
  clearPartial();
  const FlatView view = flatten();
  const int a = view.caretOffset;
  const std::u16string before = view.text.substr(0, a);
  // A leading break is needed only within or after text. With the separator "***" and the caret at
  // 2 in "abcd", the piece has 5 characters and the caret lands at 7, before "cd". applyFlat then
  // gives the separator's paragraph its block type.
  const std::u16string piece =
      !before.empty() && before.back() != u'\n' ? u"\n" + sceneSeparator_ + u"\n" : sceneSeparator_ + u"\n";
  applyFlat(view, before + piece + view.text.substr(a), a + static_cast<int>(piece.size()));
}

// Stays within the caret's paragraph and keeps the last max UTF-16 units: "the old house" with max
// 5 gives "house".
std::u16string EditorOps::precedingText(int max) const {
  const FlatView view = flatten();
  const auto start = flatParagraphAround(view.text, view.caretOffset).first;
  std::u16string part = view.text.substr(start, view.caretOffset - start);
  if (static_cast<int>(part.size()) > max) part = part.substr(part.size() - max);
  return part;
}

// Searches backwards from the caret, whose own paragraph counts only up to it. Blank paragraphs
// and scene breaks are passed over. The text is returned untrimmed, with line breaks inside it as
// spaces.
std::u16string EditorOps::lastParagraphText() const {
  const FlatView view = flatten();
  const auto pieces = splitAt(std::u16string_view(view.text).substr(0, view.caretOffset), u'\n');
  for (auto piece = pieces.rbegin(); piece != pieces.rend(); ++piece) {
    const auto core = trimmed(*piece);
    if (core.empty() || core == sceneSeparator_) continue;
    std::u16string text = *piece;
    std::replace(text.begin(), text.end(), kLineSeparator, u' ');
    return text;
  }
  return {};
}

// The caret goes back to where it was, in front of the partial text, so the next call puts its
// text at the same place.
void EditorOps::setPartial(const std::u16string& text) {
  const kit::DocumentPosition at = caret();
  const int offset = document().textNode(at.nodeId) != nullptr ? at.offset : 0;
  editor_->execute({std::make_shared<SetPartialRequest>(at.nodeId, offset, text), caretPlacement(at)});
}

void EditorOps::clearPartial() {
  if (!hasPartial()) return;
  const kit::DocumentPosition at = caret();
  // The offset 0 is not used: an empty text ends the command once the old partial text is removed.
  editor_->execute({std::make_shared<SetPartialRequest>(at.nodeId, 0, u""), caretPlacement(at)});
}

bool EditorOps::hasPartial() const {
  return std::any_of(document().nodes().begin(), document().nodes().end(),
                     [](const kit::NodePtr& node) { return node->isText && partialRange(node->text).has_value(); });
}

void EditorOps::toggleStyle(const kit::AttributionPtr& attribution) {
  const auto& current = editor_->selection();
  if (!current) return;
  // With nothing selected there is no text to change, so the style is toggled in the composer
  // instead.
  if (current->isCollapsed()) {
    editor_->toggleComposerStyle(attribution);
    return;
  }
  editor_->execute(std::make_shared<kit::ToggleAttributionsRequest>(kit::DocumentRange{current->base, current->extent},
                                                                    kit::AttributionSet{attribution}));
}

int EditorOps::wordCount() const {
  int words = 0;
  for (const auto& node : document().nodes()) words += wordsIn(*node, sceneSeparator_);
  return words;
}

int wordsIn(const kit::Node& node, const std::u16string& sceneSeparator) {
  if (!node.isText) return 0;
  std::u16string_view text = node.text.text();
  // Declared outside the branch because text may refer to it until the count is done.
  std::u16string withoutPartial;
  if (const auto partial = EditorOps::partialRange(node.text)) {
    withoutPartial = node.text.text();
    withoutPartial.erase(partial->first, partial->second - partial->first);
    text = withoutPartial;
  }
  // A scene separator is not counted as a word.
  return trimmed(text) == sceneSeparator ? 0 : static_cast<int>(format::countWords(text));
}

void EditorOps::setBlockType(const std::string& nodeId, const std::string& kind) {
  editor_->execute(blockTypeRequest(nodeId, kind));
}

}  // namespace tavro::editor
