/*
 * Condenses a list of edit events into runs of inserted or removed nodes, and into the ids of the
 * nodes touched. Both functions read the events in the order they happened.
 */
#include "tavro_editor_kit/edit_event.hpp"

#include <unordered_set>

namespace tavro::editor_kit {

std::vector<StructureStep> structureSteps(const std::vector<EditEvent>& changes) {
  std::vector<StructureStep> steps;
  for (const auto& change : changes) {
    if (const auto* inserted = std::get_if<NodeInsertion>(&change)) {
      // A paste inserts each paragraph after the one before.
      if (!steps.empty() && steps.back().insertion && inserted->index == steps.back().index + steps.back().count) {
        ++steps.back().count;
      } else {
        steps.push_back({true, inserted->index, 1});
      }
    } else if (const auto* removed = std::get_if<NodeRemoval>(&change)) {
      // Joining a range removes each node from the same place; undoing a
      // paste removes them from the last back.
      if (!steps.empty() && !steps.back().insertion && removed->index == steps.back().index) {
        ++steps.back().count;
      } else if (!steps.empty() && !steps.back().insertion && removed->index + 1 == steps.back().index) {
        --steps.back().index;
        ++steps.back().count;
      } else {
        steps.push_back({false, removed->index, 1});
      }
    }
  }
  return steps;
}

// Ids come in order of first touch, without repeats. A node changed and later removed is still
// listed.
std::vector<std::string> touchedNodeIds(const std::vector<EditEvent>& changes) {
  std::vector<std::string> ids;
  std::unordered_set<std::string> seen;
  for (const auto& change : changes) {
    const std::string* id = std::visit(
        [](const auto& event) -> const std::string* {
          using Event = std::decay_t<decltype(event)>;
          if constexpr (std::is_same_v<Event, NodeRemoval> || std::is_same_v<Event, SelectionChange>) {
            return nullptr;
          } else {
            return &event.nodeId;
          }
        },
        change);
    if (id != nullptr && seen.insert(*id).second) ids.push_back(*id);
  }
  return ids;
}

}  // namespace tavro::editor_kit
