#include "tavro/bloc/write/scene_steps.hpp"

#include <stdexcept>
#include <vector>

namespace tavro::bloc {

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
    const long long target = static_cast<long long>(i) + step;
    if (target < 0 || target >= static_cast<long long>(order.size())) return nullptr;
    return order[static_cast<std::size_t>(target)];
  }
  return nullptr;
}

}  // namespace tavro::bloc
