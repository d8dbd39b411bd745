// How AI text enters the open document and how its paragraphs stay marked
// through undo and redo.
#include "tavro/bloc/write/editor_bloc.hpp"

#include "editor_private_events.hpp"

#include <tavro/editor/editor_text.hpp>
#include <tavro/editor/node_ids.hpp>
#include <tavro/editor/script_ops.hpp>

namespace tavro::bloc {
namespace {

// A node's text as the document model reads it: no partial text, line
// breaks as U+2028.
std::u16string textOf(const kit::Node& node) {
  std::u16string text;
  for (const auto& run : editor::DocumentMapping::runsFromAttributed(node.text)) text += run.text;
  return text;
}

}  // namespace

// Gives the caret's paragraph if it has text, else the nearest one before it with text, else the
// nearest after it. With the caret in empty node 3, node 2 empty and nodes 1 and 4 filled, it
// picks 1, as the backward search runs to the start first. Where no node has text, it gives the
// caret's own, with its blank text.
std::optional<std::pair<std::string, std::u16string>> EditorBloc::caretParagraph() const {
  if (!live_) return std::nullopt;
  const kit::Document& document = live_->ops->document();
  const auto index = document.indexOf(live_->ops->caret().nodeId);
  if (!index || !document.nodeAt(*index).isText) return std::nullopt;
  auto hasText = [&](std::size_t i) {
    const kit::Node& node = document.nodeAt(i);
    return node.isText && !editor::trimmed(textOf(node)).empty();
  };
  std::optional<std::size_t> chosen;
  if (hasText(*index)) chosen = index;
  // The test itself steps i down, so the body starts just before the caret and still reaches node
  // 0 without the unsigned index wrapping there.
  for (std::size_t i = *index; !chosen && i-- > 0;) {
    if (hasText(i)) chosen = i;
  }
  for (std::size_t i = *index + 1; !chosen && i < document.size(); ++i) {
    if (hasText(i)) chosen = i;
  }
  const kit::Node& node = document.nodeAt(chosen.value_or(*index));
  return std::pair{live_->mapping->paragraphIdFor(node.id, editor::nodeIds(document)), textOf(node)};
}

// The comparison is exact, so one changed space makes the paragraph changed, while partial text,
// which textOf() leaves out, does not.
AiTarget EditorBloc::aiTarget(const std::string& paragraphId, const std::u16string& expected) const {
  if (!live_) return AiTarget::gone;
  const kit::Node* node = live_->ops->document().textNode(live_->mapping->nodeIdForParagraph(paragraphId));
  if (node == nullptr) return AiTarget::gone;
  return textOf(*node) == expected ? AiTarget::same : AiTarget::changed;
}

bool EditorBloc::acceptAiText(const std::string& paragraphId, const std::u16string& expected,
                              const std::u16string& text, bool force, bool mark) {
  if (!live_) return false;
  const AiTarget target = aiTarget(paragraphId, expected);
  // force accepts a paragraph whose text has changed, but not one that is gone.
  if (target == AiTarget::gone || (target == AiTarget::changed && !force)) return false;
  const std::string nodeId = live_->mapping->nodeIdForParagraph(paragraphId);
  // Read before the replacement, since followSessionMarks() knows an undo by this text coming
  // back. The node is there: aiTarget() has just found it.
  const std::u16string replaced = textOf(*live_->ops->document().textNode(nodeId));
  const auto ids = editor::ScriptOps(*live_->ops).replaceParagraph(nodeId, text);
  if (!ids || ids->empty()) return false;
  markAi(*ids, replaced, text, mark);
  return true;
}

bool EditorBloc::insertAiTextAtCaret(const std::u16string& text, bool mark) {
  if (!live_) return false;
  const auto ids = editor::ScriptOps(*live_->ops).insertAfterParagraph(live_->ops->caret().nodeId, text);
  if (!ids || ids->empty()) return false;
  // Inserted text replaced nothing, so its mark goes on undo only when the paragraph itself is
  // gone.
  markAi(*ids, std::nullopt, text, mark);
  return true;
}

void EditorBloc::markAi(const std::vector<std::string>& ids, std::optional<std::u16string> replaced,
                        const std::u16string& text, bool mark) {
  if (!mark || !live_) return;
  const auto taken = editor::nodeIds(live_->ops->document());
  std::vector<std::string> paragraphIds;
  for (const auto& id : ids) paragraphIds.push_back(live_->mapping->paragraphIdFor(id, taken));
  // The editor drops carriage returns, so the lines must too to match again.
  std::u16string clean = text;
  std::erase(clean, u'\r');
  add(detail::AiTextAccepted(std::move(paragraphIds), std::move(replaced), editor::splitAt(clean, u'\n')));
}

platform::Task<> EditorBloc::onAiAccepted(std::vector<std::string> paragraphIds, std::optional<std::u16string> replaced,
                                          std::vector<std::u16string> lines) {
  // None unless the document's own project is the open one, so marks are not stored in another
  // project.
  const std::optional<std::string> open = openDocId();
  if (!open) co_return;
  const std::string docId = *open;
  for (std::size_t i = 0; i < paragraphIds.size(); ++i) {
    // Only the first paragraph carries the replaced text. If "old" becomes "a" and "b", the first
    // holds "old" and "a", the second no replaced text and "b"; undo is then seen by the first
    // reading "old" again and the second being gone.
    sessionMarks_[paragraphIds[i]] = SessionMark{i == 0 ? replaced : std::nullopt, i < lines.size() ? lines[i] : u""};
  }
  auto stored = aiMarks_.add({{docId, std::set<std::string>(paragraphIds.begin(), paragraphIds.end())}});
  update([&](EditorState& s) { s.aiMarks.insert(paragraphIds.begin(), paragraphIds.end()); });
  co_await stored;
}

// Brings the marks in line with the text after it changed. If "old" was replaced by "new", reading
// "old" takes the mark off and reading "new" puts it back; other text, such as "newer", leaves it
// as it was. The entries in sessionMarks_ outlive the mark, or a redo could not restore it.
void EditorBloc::followSessionMarks() {
  const std::optional<std::string> open = openDocId();
  if (!open || !live_) return;
  std::set<std::string> marks = state().aiMarks;
  std::set<std::string> added;
  std::set<std::string> removed;
  for (const auto& [id, session] : sessionMarks_) {
    const auto text = live_->tracker->plainText(id);
    // Where the AI text equals the text it replaced, the two can't be told apart, so the mark
    // stays.
    const bool undone = !text || (session.replaced && *text == *session.replaced && *text != session.aiText);
    if (undone) {
      // Only a mark that was really there counts as removed, so a call that changes nothing writes
      // nothing to the repository.
      if (marks.erase(id) > 0) removed.insert(id);
    } else if (*text == session.aiText && marks.insert(id).second) {
      added.insert(id);
    }
  }
  if (added.empty() && removed.empty()) return;
  if (!removed.empty()) platform::detach(aiMarks_.remove({{*open, removed}}));
  if (!added.empty()) platform::detach(aiMarks_.add({{*open, added}}));
  update([&](EditorState& s) { s.aiMarks = marks; });
}

platform::Task<> EditorBloc::onAiMarkRemoved(std::string paragraphId) {
  const std::optional<std::string> open = openDocId();
  if (!open || state().aiMarks.count(paragraphId) == 0) co_return;
  // Without this, followSessionMarks() would find the AI text unchanged and set the mark again.
  sessionMarks_.erase(paragraphId);
  auto stored = aiMarks_.remove({{*open, {paragraphId}}});
  update([&](EditorState& s) { s.aiMarks.erase(paragraphId); });
  co_await stored;
}

platform::Task<> EditorBloc::onAiMarksReloaded() {
  const std::optional<std::string> open = openDocId();
  if (!open) co_return;
  auto marks = co_await loadMarks(*open);
  if (openDocId() != open) co_return;  // another document, or project, opened meanwhile
  update([&](EditorState& s) { s.aiMarks = std::move(marks); });
}

platform::Task<> EditorBloc::onAiMarksCleared(bool wholeProject) {
  if (wholeProject) {
    co_await aiMarks_.clear();
  } else if (const std::optional<std::string> open = openDocId()) {
    co_await aiMarks_.clear(*open);
  }
  // Dropped as well, so that neither the unchanged text nor a redo brings a cleared mark back.
  sessionMarks_.clear();
  update([](EditorState& s) { s.aiMarks.clear(); });
}

platform::Task<std::set<std::string>> EditorBloc::loadMarks(std::string docId) {
  try {
    // Awaited inside the try, so a read that fails after suspending is caught here too.
    co_return co_await aiMarks_.marksFor(std::move(docId));
  } catch (...) {
    co_return std::set<std::string>{};  // marks never keep a document from opening
  }
}

}  // namespace tavro::bloc
