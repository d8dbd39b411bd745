#pragma once

#include "tavro_editor_kit/node.hpp"
#include "tavro_editor_kit/position.hpp"

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace tavro::editor_kit {

// The changes an edit reports, in the order its commands made them.
struct TextInsertion {
  std::string nodeId;
  int offset = 0;
  std::u16string text;
};
struct TextDeletion {
  std::string nodeId;
  int offset = 0;
  std::u16string text;
};
struct NodeChange {
  std::string nodeId;
};
// Node insertions and removals carry the node's place at the time, so that
// a copy kept in step with the document (a view, a converted text) follows
// them in order without searching for them.
struct NodeInsertion {
  std::string nodeId;
  std::size_t index = 0;
};
struct NodeRemoval {
  std::string nodeId;
  NodePtr removed;
  std::size_t index = 0;
};
struct SelectionChange {
  std::optional<DocumentSelection> before;
  std::optional<DocumentSelection> after;
  SelectionReason reason = SelectionReason::userInteraction;
};

using EditEvent = std::variant<TextInsertion, TextDeletion, NodeChange, NodeInsertion, NodeRemoval, SelectionChange>;

inline bool isSelectionChange(const EditEvent& event) { return std::holds_alternative<SelectionChange>(event); }

// Insertions at consecutive places, or removals from one place, of count
// nodes: how an edit's node insertions and removals apply to a copy, as few
// steps as will do.
struct StructureStep {
  bool insertion = true;
  std::size_t index = 0;
  std::size_t count = 0;
};
std::vector<StructureStep> structureSteps(const std::vector<EditEvent>& changes);

// The ids of the nodes whose text or metadata the changes touched, or that
// they inserted; some may be gone again.
std::vector<std::string> touchedNodeIds(const std::vector<EditEvent>& changes);

// What selection listeners are told after an edit, an undo or a redo.
struct SelectionNotice {
  std::optional<DocumentSelection> selection;
  SelectionReason reason = SelectionReason::userInteraction;
};

}  // namespace tavro::editor_kit
