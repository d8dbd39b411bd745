/*
 * Carries the author's binder commands to BinderBloc as small value types under a common base.
 * Events own their ids and texts, so they stay valid after the sender's own strings are gone.
 * Move, move-to and merge name no node to act on, so their handlers depend on the selection held
 * in BinderState, which has to be made beforehand.
 */
#pragma once

#include "tavro/bloc/contents/binder_state.hpp"

#include <tavro/data/project_session.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavro::bloc {

// The virtual destructor makes the hierarchy polymorphic, so an event can be told apart by its
// dynamic type and destroyed through this base.
struct BinderEvent {
  virtual ~BinderEvent() = default;
};

// At start-up, and again as a refresh after change sets and workflows.
struct BinderStarted : BinderEvent {};
struct BinderToggleExpanded : BinderEvent {
  explicit BinderToggleExpanded(std::string id) : id(std::move(id)) {}
  std::string id;
};
struct BinderRevealRequested : BinderEvent {
  explicit BinderRevealRequested(std::string id) : id(std::move(id)) {}
  std::string id;
};
struct BinderMoveModeEntered : BinderEvent {
  explicit BinderMoveModeEntered(std::string id) : id(std::move(id)) {}
  std::string id;
};
struct BinderMoveModeExited : BinderEvent {};
struct BinderSelectionToggled : BinderEvent {
  explicit BinderSelectionToggled(std::string id) : id(std::move(id)) {}
  std::string id;
};
struct BinderMoveRequested : BinderEvent {
  explicit BinderMoveRequested(MoveDirection direction) : direction(direction) {}
  MoveDirection direction;
};
struct BinderMoveToRequested : BinderEvent {
  explicit BinderMoveToRequested(std::string parentId) : parentId(std::move(parentId)) {}
  std::string parentId;
};
// To index among the children of parentId (none: the node's own parent),
// counted before the node leaves its place.
struct BinderReorderRequested : BinderEvent {
  BinderReorderRequested(std::string id, std::size_t index, std::optional<std::string> parentId = std::nullopt)
      : id(std::move(id)), index(index), parentId(std::move(parentId)) {}
  std::string id;
  // Among siblings A, B, C, putting A between B and C takes index 2, not 1, because A still
  // counts; the end is 3.
  std::size_t index;
  std::optional<std::string> parentId;
};
// None trashes the selection.
struct BinderTrashRequested : BinderEvent {
  explicit BinderTrashRequested(std::optional<std::vector<std::string>> ids = std::nullopt) : ids(std::move(ids)) {}
  // An empty list differs from none: it names no nodes instead of standing for the selection.
  std::optional<std::vector<std::string>> ids;
};
struct BinderPutBackRequested : BinderEvent {
  explicit BinderPutBackRequested(std::string id) : id(std::move(id)) {}
  std::string id;
};
struct BinderEmptyTrashRequested : BinderEvent {};
struct BinderMergeRequested : BinderEvent {};
struct BinderNewDocumentRequested : BinderEvent {
  BinderNewDocumentRequested(std::optional<std::string> afterId, std::optional<std::string> parentId,
                             std::optional<std::string> title = std::nullopt)
      : afterId(std::move(afterId)), parentId(std::move(parentId)), title(std::move(title)) {}
  std::optional<std::string> afterId;
  std::optional<std::string> parentId;
  std::optional<std::string> title;
};
struct BinderNewFolderRequested : BinderEvent {
  BinderNewFolderRequested(std::string parentId, std::string title)
      : parentId(std::move(parentId)), title(std::move(title)) {}
  std::string parentId;
  std::string title;
};
struct BinderFolderFocused : BinderEvent {
  explicit BinderFolderFocused(std::optional<std::string> folderId) : folderId(std::move(folderId)) {}
  // None is a valid value, as in the state's focusFolderId: no folder has the focus.
  std::optional<std::string> folderId;
};
struct BinderNodeUpdated : BinderEvent {
  BinderNodeUpdated(std::string id, std::function<format::BinderNode(const format::BinderNode&)> update)
      : id(std::move(id)), update(std::move(update)) {}
  std::string id;
  // Being a function and not a finished node, it computes the change from the node it is handed,
  // not from a copy the sender took earlier. It may run after the sender has returned, so captured
  // references must still be alive then.
  std::function<format::BinderNode(const format::BinderNode&)> update;
};
struct BinderUndoRequested : BinderEvent {};
struct BinderCreatedConsumed : BinderEvent {};

}  // namespace tavro::bloc
