// What the editor brings up to date after each edit, for the paragraphs the
// edit touched only: the tracked text, and in scripts the paragraphs'
// elements and the capitals of scene headings and cues.
#include "tavro/bloc/write/editor_bloc.hpp"

#include <tavro/editor/script_ops.hpp>

#include <algorithm>

namespace tavro::bloc {

void EditorBloc::followEdit(const std::vector<kit::EditEvent>& changes) {
  if (!live_) return;
  live_->tracker->follow(live_->ops->document(), changes);
  for (auto& id : kit::touchedNodeIds(changes)) unsettled_.push_back(std::move(id));
}

void EditorBloc::settleScript() {
  editor::ScriptOps script(*live_->ops);
  std::vector<std::string> touched = std::exchange(unsettled_, {});
  if (!scriptSettled_) {
    // The document as opened: every paragraph is looked at once.
    scriptSettled_ = true;
    script.normaliseScriptElements();
    cuesAtCaret_.clear();
    for (const auto& node : live_->ops->document().nodes()) touched.push_back(node->id);
  } else {
    script.normaliseScriptElements(touched);
  }
  touched.insert(touched.end(), cuesAtCaret_.begin(), cuesAtCaret_.end());
  std::sort(touched.begin(), touched.end());
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  cuesAtCaret_ = script.uppercaseCuesAwayFromCaret(touched);
}

}  // namespace tavro::bloc
