/*
 * Makes the composer styles follow a collapsed caret: when the selection changes, they become the
 * carried attributions of the character next to it, or none if it has none.
 */
#include "tavro_editor_kit/editor.hpp"
#include "tavro_editor_kit/reaction.hpp"

#include <algorithm>

namespace tavro::editor_kit {

void UpdateComposerStylesReaction::react(Editor& editor, const std::vector<EditEvent>& changes) {
  if (std::none_of(changes.begin(), changes.end(), isSelectionChange)) return;
  const auto& selection = editor.selection();
  if (!selection || !selection->isCollapsed()) return;
  const Node* node = editor.document().textNode(selection->extent.nodeId);
  // An empty paragraph has no character to read, so the current styles stay in force.
  if (node == nullptr || node->text.empty()) return;
  // The character before the caret decides; at a paragraph's start, the first.
  const int offset = std::max(selection->extent.offset - 1, 0);
  AttributionSet styles;
  for (const auto& attribution : node->text.attributionsAt(offset)) {
    if (containsAttribution(carried_, *attribution)) styles.push_back(attribution);
  }
  editor.setComposerStyles(std::move(styles));
}

}  // namespace tavro::editor_kit
