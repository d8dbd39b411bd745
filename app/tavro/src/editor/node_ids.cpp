/*
 * Gathers the ids of a document's nodes into a sorted set without repeats.
 */
#include "tavro/editor/node_ids.hpp"

namespace tavro::editor {

std::set<std::string> nodeIds(const editor_kit::Document& document) {
  std::set<std::string> ids;
  for (const auto& node : document.nodes()) ids.insert(node->id);
  return ids;
}

}  // namespace tavro::editor
