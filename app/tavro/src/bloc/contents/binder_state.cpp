/*
 * Lists the visible binder rows depth first, parents before children, and tells whether a
 * selection can move among its siblings. An id missing from the expanded set hides the whole
 * subtree below it.
 */
#include "tavro/bloc/contents/binder_state.hpp"

namespace tavro::bloc {

namespace {

void addRows(const format::BinderNode& node, std::size_t depth, const std::optional<std::string>& parentId,
             std::size_t index, const std::set<std::string>& expanded, std::vector<format::FlatNode>& rows) {
  // The row points at the node inside the structure, so it must not outlive that structure or a
  // change to it.
  rows.push_back(format::FlatNode{&node, depth, parentId, index});
  if (!expanded.count(node.id)) return;
  for (std::size_t i = 0; i < node.children.size(); ++i) {
    addRows(node.children[i], depth + 1, node.id, i, expanded, rows);
  }
}

}  // namespace

std::vector<format::FlatNode> BinderState::visibleRows() const {
  std::vector<format::FlatNode> rows;
  if (!structure) return rows;
  const auto& roots = structure->roots();
  for (std::size_t i = 0; i < roots.size(); ++i) addRows(roots[i], 0, std::nullopt, i, expanded, rows);
  return rows;
}

bool canMoveVertically(const format::Structure& structure, const std::vector<std::string>& selected, bool up) {
  for (const std::string& id : selected) {
    const std::optional<std::string> parentId = structure.parentOf(id);
    // An id without a parent can't move. One movable id is enough: with siblings A, B and C,
    // moving up fails for A alone but passes for A and C.
    if (!parentId) continue;
    const auto& siblings = structure.find(*parentId)->children;
    for (std::size_t i = 0; i < siblings.size(); ++i) {
      if (siblings[i].id != id) continue;
      if (up ? i > 0 : i + 1 < siblings.size()) return true;
    }
  }
  return false;
}

}  // namespace tavro::bloc
