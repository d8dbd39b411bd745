/*
 * Offers menu entries for AI-marked paragraphs and carries out the one chosen. entries() writes
 * each choice as a string, with the paragraph id after a prefix for a removal, and handle() reads
 * that string back, so both depend on the same constants. The class keeps no marks itself: it
 * reads them from the editor's state, where they are held by paragraph id. The caret and the
 * document work with node ids, and markedParagraph() leads from one to the other.
 */
#include "tavro/ui/write/ai_mark_actions.hpp"

#include <gtkmm/widget.h>

namespace tavro::ui::write {

namespace {

constexpr const char* kDonePrefix = "aiMark.done:";
constexpr const char* kNext = "aiMark.next";

std::string leftHere(std::size_t left) {
  if (left == 0) return "No AI-marked paragraphs left here.";
  return std::to_string(left) + (left == 1 ? " AI-marked paragraph left here." : " AI-marked paragraphs left here.");
}

}  // namespace

AiMarkActions::AiMarkActions(bloc::EditorBloc& editor, bloc::SettingsCubit& settings,
                             platform::ui::Messenger& messenger)
    : editor_(editor), settings_(settings), messenger_(messenger) {}

bool AiMarkActions::visible() const {
  const services::AppSettings& settings = settings_.state();
  return settings.aiMode != services::AiMode::off && settings.aiMarks;
}

// Without a mapping the node id itself serves as the paragraph id. The id is returned rather than
// a yes or no because the removal entry has to carry it.
std::optional<std::string> AiMarkActions::markedParagraph(const bloc::EditorState& state, const std::string& nodeId) {
  const std::string paragraphId = state.mapping ? state.mapping->paragraphIdOfNode(nodeId) : nodeId;
  if (state.aiMarks.count(paragraphId) == 0) return std::nullopt;
  return paragraphId;
}

std::optional<std::string> AiMarkActions::markedAtCaret(const bloc::EditorState& state) {
  if (!state.ops) return std::nullopt;
  return markedParagraph(state, state.ops->caret().nodeId);
}

// Walks the document rather than the set of marks, so the result comes in document order, which
// goToNext() relies on.
std::vector<std::string> AiMarkActions::markedNodes(const bloc::EditorState& state) {
  std::vector<std::string> nodes;
  if (!state.ops || state.aiMarks.empty()) return nodes;
  for (const auto& node : state.ops->document().nodes()) {
    if (markedParagraph(state, node->id)) nodes.push_back(node->id);
  }
  return nodes;
}

std::string AiMarkActions::nextLabel(std::size_t count) {
  return "Next AI paragraph (" + std::to_string(count) + " left)";
}

std::vector<AiMarkEntry> AiMarkActions::entries(const bloc::EditorState& state,
                                                const std::optional<std::string>& nodeId) const {
  std::vector<AiMarkEntry> entries;
  if (!visible() || state.aiMarks.empty()) return entries;
  const std::optional<std::string> marked = nodeId ? markedParagraph(state, *nodeId) : markedAtCaret(state);
  // The id travels in the value, so the removal hits this paragraph even if the caret has moved
  // before the choice is handled.
  if (marked) entries.push_back({"aiMark.done", "Done revising: remove AI mark", kDonePrefix + *marked});
  entries.push_back({"aiMark.next", nextLabel(state.aiMarks.size()), kNext});
  return entries;
}

bool AiMarkActions::handle(const std::string& value, Gtk::Widget* focus) {
  if (value.starts_with(kDonePrefix)) {
    // Counted before the removal, which the editor makes later.
    const std::size_t before = editor_.state().aiMarks.size();
    editor_.add(bloc::EditorAiMarkRemoved(value.substr(std::string(kDonePrefix).size())));
    // With 3 marks before, the notice says 2 are left. The test also keeps the unsigned count from
    // wrapping round when it was 0.
    platform::ui::SnackBar bar(leftHere(before >= 2 ? before - 1 : 0));
    bar.key = "write.aiMark.left";
    if (before >= 2) {
      bar.actionLabel = "Next";
      bar.actionKey = "write.aiMark.left.next";
      // The focus widget may be gone by the time the author acts on the notice.
      bar.onAction = [&editor = editor_] { goToNext(editor.state()); };
    }
    messenger_.show(std::move(bar));
    return true;
  }
  if (value == kNext) {
    goToNext(editor_.state(), focus);
    return true;
  }
  return false;
}

void AiMarkActions::goToNext(const bloc::EditorState& state, Gtk::Widget* focus) {
  const std::vector<std::string> marked = markedNodes(state);
  if (marked.empty()) return;
  const auto& document = state.ops->document();
  const std::optional<std::size_t> caret = document.indexOf(state.ops->caret().nodeId);
  // The first marked node is the fallback, which makes the search wrap: with marks at 2, 5 and 9,
  // a caret at 5 goes to 9 and a caret at 9 goes back to 2. A caret whose node is not in the
  // document also goes to the first.
  std::string picked = marked.front();
  if (caret) {
    for (const std::string& node : marked) {
      if (document.indexOf(node).value_or(0) > *caret) {
        picked = node;
        break;
      }
    }
  }
  if (focus) focus->grab_focus();
  state.ops->placeCaret({picked, 0});
}

}  // namespace tavro::ui::write
