/*
 * Finds the scene a number of steps away from a given one, and words the label for the previous
 * document. Both work on the binder's structure and cope with ids it does not hold.
 */
#include "tavro/bloc/write/scene_steps.hpp"

#include <optional>
#include <stdexcept>
#include <vector>

namespace tavro::bloc {

// Counts only text nodes, in the draft's flattened order, and does not wrap round: of three
// scenes, step 1 from the last gives index 3 and so null.
const format::BinderNode* sceneNeighbour(const format::Structure& structure, const std::string& docId, int step) {
  const format::BinderNode* draft = nullptr;
  try {
    draft = &structure.draft();
  } catch (const std::out_of_range&) {
    return nullptr;
  }
  std::vector<const format::BinderNode*> order;
  for (const auto& flat : structure.flatten(draft)) {
    if (flat.node->kind == format::NodeKind::text) order.push_back(flat.node);
  }
  for (std::size_t i = 0; i < order.size(); ++i) {
    if (order[i]->id != docId) continue;
    // Signed, so that step -1 from index 0 becomes -1 and fails the range check.
    const long long target = static_cast<long long>(i) + step;
    if (target < 0 || target >= static_cast<long long>(order.size())) return nullptr;
    return order[static_cast<std::size_t>(target)];
  }
  return nullptr;
}

std::string previousDocLabel(const format::Structure* structure, const std::string& previousId,
                             const std::string& openTitle) {
  const bool binderId = previousId.find(':') == std::string::npos;
  const format::BinderNode* node = structure && binderId ? structure->find(previousId) : nullptr;
  if (node && !node->title.empty()) {
    if (node->title != openTitle) return node->title;
    // When both titles are the same, the parent's title tells them apart: "Part Two › Arrival"
    // while another "Arrival" is open.
    const std::optional<std::string> parentId = structure->parentOf(previousId);
    const format::BinderNode* parent = parentId ? structure->find(*parentId) : nullptr;
    return parent ? parent->title + " \u203A " + node->title : node->title;
  }
  return previousId.rfind("note:", 0) == 0 ? "Note" : "Previous";
}

}  // namespace tavro::bloc
