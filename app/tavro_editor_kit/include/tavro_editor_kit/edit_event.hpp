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
struct NodeInsertion {
  std::string nodeId;
};
struct NodeRemoval {
  std::string nodeId;
  NodePtr removed;
};
struct SelectionChange {
  std::optional<DocumentSelection> before;
  std::optional<DocumentSelection> after;
  SelectionReason reason = SelectionReason::userInteraction;
};

using EditEvent =
    std::variant<TextInsertion, TextDeletion, NodeChange, NodeInsertion, NodeRemoval, SelectionChange>;

inline bool isSelectionChange(const EditEvent& event) {
  return std::holds_alternative<SelectionChange>(event);
}

// What selection listeners are told after an edit, an undo or a redo.
struct SelectionNotice {
  std::optional<DocumentSelection> selection;
  SelectionReason reason = SelectionReason::userInteraction;
};

}  // namespace tavro::editor_kit
