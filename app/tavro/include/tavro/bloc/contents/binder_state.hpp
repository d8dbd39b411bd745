#pragma once

#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What the contents view shows of the open project's binder, and the view's
// own state on top of it.
namespace tavro::bloc {

// A message for the author; a repeated text is still a new message.
struct BinderMessage {
  std::string text;
  bool undoable = false;
  std::int64_t id = 0;
  bool operator==(const BinderMessage&) const = default;
};

enum class MoveDirection { up, down, indent, outdent };

struct BinderState {
  std::optional<format::Structure> structure;
  std::optional<format::ProjectMeta> meta;
  std::set<std::string> expanded;
  bool moveMode = false;
  std::vector<std::string> selected;  // in the order they were chosen
  std::optional<BinderMessage> message;
  std::optional<std::string> lastCreatedId;
  std::optional<std::string> focusFolderId;

  // The rows of the tree: every root, and the children of expanded nodes.
  // The rows point into structure.
  std::vector<format::FlatNode> visibleRows() const;
  bool operator==(const BinderState&) const = default;
};

// Whether one selected node can move one place up (or down) among its siblings.
bool canMoveVertically(const format::Structure& structure, const std::vector<std::string>& selected, bool up);

}  // namespace tavro::bloc
