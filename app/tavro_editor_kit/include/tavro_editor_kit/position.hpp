#pragma once

#include <optional>
#include <string>

namespace tavro::editor_kit {

// A place between two code units of a node's text.
struct DocumentPosition {
  std::string nodeId;
  int offset = 0;

  bool operator==(const DocumentPosition&) const = default;
};

// The caret is the extent; base and extent are equal when collapsed.
struct DocumentSelection {
  DocumentPosition base;
  DocumentPosition extent;

  static DocumentSelection collapsed(DocumentPosition position) { return {position, position}; }
  bool isCollapsed() const { return base == extent; }
  bool operator==(const DocumentSelection&) const = default;
};

// A range between two positions, in either order; commands order it.
struct DocumentRange {
  DocumentPosition start;
  DocumentPosition end;

  bool operator==(const DocumentRange&) const = default;
};

// Why a selection changed: the user moved it, or an edit of the content did.
enum class SelectionReason { userInteraction, contentChange };

}  // namespace tavro::editor_kit
