/*
 * Turns binder events into changes of the open project's structure and publishes the states that
 * show them. Project changes arrive through a subscription and go to apply(), while the handlers
 * that write run inside guarded(), one at a time, with failures turned into messages. After a
 * write, freshState() reads the structure back from the session. Moving, reordering and trashing
 * remember the binder before and after, and onUndo() restores the first only while the second is
 * still the current one.
 */
#include "tavro/bloc/contents/binder_bloc.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <glib.h>

#include <algorithm>
#include <set>

// Every Task is bound to a named local before co_await (g++ 12).
namespace tavro::bloc {

using format::SnapshotReason;
using format::Structure;

// Brings a change of the session into the bloc's own events, so the listener never touches the
// state directly.
struct BinderBloc::ProjectChanged : BinderEvent {
  explicit ProjectChanged(std::optional<data::OpenProject> project) : project(std::move(project)) {}
  std::optional<data::OpenProject> project;
};

namespace {

std::set<std::string> allIds(const Structure& structure) {
  std::set<std::string> ids;
  for (const format::FlatNode& row : structure.flatten()) ids.insert(row.node->id);
  return ids;
}

// The draft and its folders: a project as it first shows.
std::set<std::string> defaultExpansion(const Structure& structure) {
  std::set<std::string> expanded;
  try {
    const format::BinderNode& draft = structure.draft();
    expanded.insert(draft.id);
    // Only direct children of the draft are looked at, so a folder within a folder starts closed.
    for (const auto& child : draft.children) {
      if (child.kind == format::NodeKind::folder) expanded.insert(child.id);
    }
  } catch (const std::out_of_range&) {
    // No draft: nothing to expand.
  }
  return expanded;
}

// The sibling an up (or down) move of `id` would pass, if it has one.
std::optional<std::string> siblingPassed(const Structure& structure, const std::string& id, bool up) {
  const std::optional<std::string> parentId = structure.parentOf(id);
  if (!parentId) return std::nullopt;
  const auto& siblings = structure.find(*parentId)->children;
  for (std::size_t i = 0; i < siblings.size(); ++i) {
    if (siblings[i].id != id) continue;
    // Among A, B, C, moving B up passes A, while A has nothing to pass going up and C nothing
    // going down. Testing the edge first also keeps i - 1 from wrapping below zero.
    if (up ? i == 0 : i + 1 == siblings.size()) return std::nullopt;
    return siblings[up ? i - 1 : i + 1].id;
  }
  return std::nullopt;
}

}  // namespace

BinderBloc::BinderBloc(EditorDocumentPort& editor, data::BinderRepository& repository, data::ProjectSession& session)
    : Bloc(BinderState{}), editor_(editor), repository_(repository), session_(session) {
  on<BinderStarted>([this](const BinderStarted&) {
    // A second start keeps the existing subscription, so a project change is not handled twice;
    // the current project is applied again either way.
    if (!subscription_) {
      subscription_ = session_.changes().listen(
          [this](const std::optional<data::OpenProject>& project) { add(ProjectChanged(project)); });
    }
    apply(session_.current(), true);
  });
  on<ProjectChanged>([this](const ProjectChanged& event) { apply(event.project, false); });
  on<BinderToggleExpanded>([this](const BinderToggleExpanded& event) {
    BinderState next = freshState();
    // erase() returns 0 when the folder was closed, and only then is it inserted, which makes this
    // a toggle.
    if (!next.expanded.erase(event.id)) next.expanded.insert(event.id);
    emit(std::move(next));
  });
  on<BinderRevealRequested>([this](const BinderRevealRequested& event) {
    if (!state().structure || !state().structure->find(event.id)) return;
    BinderState next = freshState();
    // Ancestors are only ever opened here, never toggled, so revealing a node cannot close a
    // folder. An id that the structure lacks was turned away above.
    for (const std::string& ancestor : state().structure->ancestorsOf(event.id)) next.expanded.insert(ancestor);
    emit(std::move(next));
  });
  on<BinderMoveModeEntered>([this](const BinderMoveModeEntered& event) {
    BinderState next = freshState();
    next.moveMode = true;
    // Entering move mode replaces any earlier selection with the one node.
    next.selected = {event.id};
    emit(std::move(next));
  });
  on<BinderMoveModeExited>([this](const BinderMoveModeExited&) {
    BinderState next = freshState();
    next.moveMode = false;
    next.selected.clear();
    emit(std::move(next));
  });
  on<BinderSelectionToggled>([this](const BinderSelectionToggled& event) {
    BinderState next = freshState();
    auto found = std::find(next.selected.begin(), next.selected.end(), event.id);
    if (found != next.selected.end()) {
      next.selected.erase(found);
    } else {
      // The selection keeps the order in which nodes were chosen; onMove() sorts it into binder
      // order before using it.
      next.selected.push_back(event.id);
    }
    emit(std::move(next));
  });
  on<BinderMoveRequested>([this](const BinderMoveRequested& event) {
    // The work may wait for its turn long after this handler has returned, so what it needs from
    // the event is captured by value, here and in the handlers below.
    return guarded([this, direction = event.direction] { return onMove(direction); });
  });
  on<BinderMoveToRequested>([this](const BinderMoveToRequested& event) {
    return guarded([this, parentId = event.parentId] { return onMoveTo(parentId); });
  });
  on<BinderReorderRequested>([this](const BinderReorderRequested& event) {
    return guarded([this, event] { return onReorder(event.id, event.index, event.parentId); });
  });
  on<BinderTrashRequested>(
      [this](const BinderTrashRequested& event) { return guarded([this, ids = event.ids] { return onTrash(ids); }); });
  on<BinderPutBackRequested>(
      [this](const BinderPutBackRequested& event) { return guarded([this, id = event.id] { return onPutBack(id); }); });
  on<BinderEmptyTrashRequested>(
      [this](const BinderEmptyTrashRequested&) { return guarded([this] { return onEmptyTrash(); }); });
  on<BinderMergeRequested>([this](const BinderMergeRequested&) { return guarded([this] { return onMerge(); }); });
  on<BinderNewDocumentRequested>([this](const BinderNewDocumentRequested& event) {
    return guarded([this, event] { return onNewDocument(event); });
  });
  on<BinderNewFolderRequested>([this](const BinderNewFolderRequested& event) {
    return guarded([this, parentId = event.parentId, title = event.title] { return onNewFolder(parentId, title); });
  });
  on<BinderFolderFocused>([this](const BinderFolderFocused& event) {
    BinderState next = state();
    next.focusFolderId = event.folderId;
    emit(std::move(next));
  });
  on<BinderNodeUpdated>([this](const BinderNodeUpdated& event) {
    // This lambda is itself a coroutine, and its captures live in the lambda object, not in the
    // coroutine's frame. They last through the await because guarded() holds the work until it has
    // finished.
    return guarded([this, id = event.id, update = event.update]() -> platform::Task<> {
      platform::Task<void> updating = repository_.update(id, update);
      co_await updating;
    });
  });
  on<BinderUndoRequested>([this](const BinderUndoRequested&) { return guarded([this] { return onUndo(); }); });
  on<BinderCreatedConsumed>([this](const BinderCreatedConsumed&) {
    BinderState next = freshState();
    next.lastCreatedId.reset();
    emit(std::move(next));
  });
}

platform::Task<> BinderBloc::close() {
  // Dropped first, so that no project change is added to a bloc that is closing.
  subscription_.reset();
  platform::Task<> closing = Bloc::close();
  co_await closing;
}

// The ProjectChanged event for a write may not have been handled yet, so the structure is taken
// from the session itself. A message and the change it speaks of then appear in the same state.
// With no project open the earlier structure stays.
BinderState BinderBloc::freshState() const {
  BinderState next = state();
  if (const auto& project = session_.current()) {
    next.structure = project->structure;
    next.meta = project->meta;
  }
  return next;
}

void BinderBloc::apply(const std::optional<data::OpenProject>& project, bool fresh) {
  if (!project) {
    emit(BinderState{});
    return;
  }
  // Projects are told apart by id, so a changed title or structure keeps the expansion and the
  // move mode.
  const bool different = !state().meta || state().meta->id != project->meta.id;
  BinderState next = state();
  // An empty expansion is filled in only on a start. When the same project merely changes, folders
  // that the author has closed stay closed.
  if (different || (fresh && next.expanded.empty())) next.expanded = defaultExpansion(project->structure);
  const std::set<std::string> ids = allIds(project->structure);
  // Ids that have left the structure are dropped from both lists, or a later move or trash would
  // be asked for nodes that are gone.
  std::erase_if(next.expanded, [&ids](const std::string& id) { return !ids.count(id); });
  std::erase_if(next.selected, [&ids](const std::string& id) { return !ids.count(id); });
  if (different) next.moveMode = false;
  next.structure = project->structure;
  next.meta = project->meta;
  emit(std::move(next));
}

// "“Scene 2.1” is already first in “Chapter 2”." for one node that could not
// move; "2 items are already first in their folders." for several.
std::string BinderBloc::stayedText(const std::optional<Structure>& structure, const std::vector<std::string>& stayed,
                                   bool up) {
  const std::string edge = up ? "first" : "last";
  // The list must not be empty: front() is read below. onMove() checks that before calling.
  if (stayed.size() > 1) return std::to_string(stayed.size()) + " items are already " + edge + " in their folders.";
  const format::BinderNode* node = structure ? structure->find(stayed.front()) : nullptr;
  const std::optional<std::string> parentId = structure ? structure->parentOf(stayed.front()) : std::nullopt;
  const format::BinderNode* parent = parentId ? structure->find(*parentId) : nullptr;
  if (!node || !parent) return "Already " + edge + " in its folder.";
  return "\u201c" + platform::shownInSentence(node->title) + "\u201d is already " + edge + " in \u201c" +
         platform::shownInSentence(parent->title) + "\u201d.";
}

BinderMessage BinderBloc::message(std::string text, bool undoable) {
  // The running number makes two messages with the same text distinct, so "Moved to Trash" twice
  // in a row is two messages.
  return BinderMessage{std::move(text), undoable, ++messages_};
}

// Runs one binder change after another. The turn is held until this coroutine ends, failure
// handling included, so the next change starts only after this one's message has been emitted.
platform::Task<> BinderBloc::guarded(std::function<platform::Task<>()> work) {
  platform::Task<data::TurnQueue::Turn> waiting = changes_.acquire();
  data::TurnQueue::Turn turn = co_await waiting;
  try {
    platform::Task<> working = work();
    co_await working;
  } catch (const format::StructureException& refused) {
    BinderState next = state();
    next.message = message(refused.message());
    emit(std::move(next));
  } catch (const data::NoProjectOpen&) {
    throw;  // the project closed meanwhile: no binder is shown to tell
  } catch (const std::exception& error) {
    // A snapshot or a binder write that failed (a full disk, say): the
    // change is not made, and the author is told why.
    g_warning("A change of the binder failed: %s", error.what());
    BinderState next = freshState();
    // failureReason() needs the exception being handled, so this has to stay inside the handler.
    next.message = message("Couldn't change the binder: " + failureReason(std::current_exception()) + ".");
    emit(std::move(next));
  }
}

// Replaces any earlier memory, so just one step can be undone. The second half stays empty until
// rememberLeft(); if the operation throws in between, onUndo() finds it empty and refuses.
void BinderBloc::remember() {
  if (const auto& project = session_.current()) {
    undo_ = UndoMemory{project->structure, std::nullopt};
  } else {
    undo_.reset();
  }
}

// Called once the remembering operation has written its binder.
void BinderBloc::rememberLeft() {
  if (undo_ && session_.current()) undo_->left = session_.current()->structure;
}

platform::Task<> BinderBloc::onMove(MoveDirection direction) {
  if (!session_.current()) throw data::NoProjectOpen();
  std::vector<std::string> ids = data::BinderRepository::inBinderOrder(session_.current()->structure, state().selected);
  remember();
  // With A, B, C, D and B, C selected, moving C first gives A, B, D, C and then A, D, B, C.
  // Starting with B would make B pass C and C pass B, ending where it began.
  if (direction == MoveDirection::down) std::reverse(ids.begin(), ids.end());
  // A node already first (or last) among its siblings stays, and the author
  // is told so: the button may have been pressed again before it greyed out,
  // or for a selection of which only some can move.
  const bool vertical = direction == MoveDirection::up || direction == MoveDirection::down;
  std::vector<std::string> stayed;
  bool movedAny = false;
  for (const std::string& id : ids) {
    // A node stays when it is already first (or last), and so does one
    // behind a selected neighbour that stayed: passing it would swap them.
    bool stays = false;
    if (vertical && session_.current()) {
      // Asked of the current structure on every round, because the move before this one may have
      // changed who the neighbour is.
      const std::optional<std::string> passed =
          siblingPassed(session_.current()->structure, id, direction == MoveDirection::up);
      // With A and B selected at the top of A, B, C, moving up leaves A in place, and B stays too
      // because the sibling it would pass is A. Both are then counted in the message.
      stays = !passed || std::find(stayed.begin(), stayed.end(), *passed) != stayed.end();
    }
    if (stays) {
      stayed.push_back(id);
    } else {
      movedAny = true;
    }
    data::ProjectSession::StructureChange change = [direction, id, stays](const Structure& s) {
      // A staying node still goes through mutateStructure(), which gets the same structure back.
      if (stays) return s;
      switch (direction) {
        case MoveDirection::up: return s.moveUp(id);
        case MoveDirection::down: return s.moveDown(id);
        case MoveDirection::indent: return s.indent(id);
        case MoveDirection::outdent: return s.outdent(id);
      }
      return s;
    };
    platform::Task<Structure> moving = session_.mutateStructure(change, SnapshotReason::move);
    Structure moved = co_await moving;
    // An indented node has a new parent that may be closed, so that parent is opened to keep the
    // node in view.
    if (direction == MoveDirection::indent && !isClosed()) {
      if (std::optional<std::string> parent = moved.parentOf(id)) {
        BinderState next = freshState();
        next.expanded.insert(*parent);
        emit(std::move(next));
      }
    }
  }
  // Called once after the whole loop, so a single undo takes back the moves of all selected nodes
  // together.
  rememberLeft();
  if (!stayed.empty() && !isClosed()) {
    BinderState next = freshState();
    // Undo is offered only if at least one node moved; when all of them stayed there is nothing to
    // take back.
    next.message = message(stayedText(next.structure, stayed, direction == MoveDirection::up), movedAny);
    emit(std::move(next));
  }
}

platform::Task<> BinderBloc::onMoveTo(std::string parentId) {
  remember();
  platform::Task<void> moving = repository_.moveMany(state().selected, parentId);
  co_await moving;
  rememberLeft();
  BinderState next = freshState();
  const format::BinderNode* target = next.structure ? next.structure->find(parentId) : nullptr;
  // The target folder is opened so that the moved nodes can be seen in it.
  next.expanded.insert(parentId);
  next.message = message("Moved to " + (target ? target->title : std::string()), true);
  emit(std::move(next));
}

platform::Task<> BinderBloc::onReorder(std::string id, std::size_t index, std::optional<std::string> parentId) {
  remember();
  platform::Task<void> reordering = repository_.reorder(id, index, parentId);
  co_await reordering;
  rememberLeft();
  // A node dropped into a closed folder shows there.
  if (!parentId) co_return;
  BinderState next = freshState();
  next.expanded.insert(*parentId);
  emit(std::move(next));
}

platform::Task<> BinderBloc::onTrash(std::optional<std::vector<std::string>> ids) {
  // An absent list means the current selection, while a list that is given but empty trashes
  // nothing. Copied, because the number is still needed after the await.
  std::vector<std::string> trashed = ids ? *ids : state().selected;
  // Returning before remember() keeps the memory of an earlier operation intact.
  if (trashed.empty()) co_return;
  remember();
  platform::Task<void> trashing = repository_.trash(trashed);
  co_await trashing;
  rememberLeft();
  BinderState next = freshState();
  next.selected.clear();
  next.moveMode = false;
  next.message = message(trashed.size() == 1 ? std::string("Moved to Trash")
                                             : "Moved " + std::to_string(trashed.size()) + " items to Trash",
                         true);
  emit(std::move(next));
}

// Not remembered for undo. An older memory no longer matches once the structure has changed, and
// onUndo() then refuses it.
platform::Task<> BinderBloc::onPutBack(std::string id) {
  platform::Task<void> puttingBack = repository_.putBack(id);
  co_await puttingBack;
  BinderState next = freshState();
  next.message = message("Put back");
  emit(std::move(next));
}

platform::Task<> BinderBloc::onEmptyTrash() {
  platform::Task<void> emptying = repository_.emptyTrash();
  co_await emptying;
  // A remembered binder could name nodes that emptying the trash has removed, so it is dropped,
  // though only after the emptying has succeeded.
  undo_.reset();
  BinderState next = freshState();
  next.message = message("Trash emptied. A snapshot keeps a copy.");
  emit(std::move(next));
}

platform::Task<> BinderBloc::onMerge() {
  // The writer turn covers every selected node and is taken before the repository merges, so the
  // editor is not writing to the same documents meanwhile.
  WriterTurn turn(editor_, DocumentSet(std::set<std::string>(state().selected.begin(), state().selected.end())));
  platform::Task<void> taking = turn.take();
  co_await taking;
  platform::Task<std::string> merging = repository_.merge(state().selected);
  const std::string kept = co_await merging;
  // merge() returns a single id, and only that document is handed back to the editor.
  turn.giveBack(DocumentSet({kept}));
  BinderState next = freshState();
  next.moveMode = false;
  next.selected.clear();
  next.message = message("Merged");
  emit(std::move(next));
}

platform::Task<> BinderBloc::onNewDocument(BinderNewDocumentRequested event) {
  platform::Task<std::string> creating = repository_.createDocument(event.parentId, event.afterId, event.title);
  const std::string id = co_await creating;
  BinderState next = freshState();
  if (next.structure) {
    // The parent is looked up in the new structure rather than taken from the event, so the folder
    // opened is the one where the document really is.
    if (std::optional<std::string> parent = next.structure->parentOf(id)) next.expanded.insert(*parent);
  }
  next.lastCreatedId = id;
  emit(std::move(next));
}

platform::Task<> BinderBloc::onNewFolder(std::string parentId, std::string title) {
  platform::Task<data::BinderRepository::CreatedFolder> creating = repository_.createFolderWithScene(parentId, title);
  const data::BinderRepository::CreatedFolder created = co_await creating;
  BinderState next = freshState();
  // The new folder is opened and focused, while the scene created inside it is the one reported as
  // last created.
  next.expanded.insert(created.folderId);
  next.focusFolderId = created.folderId;
  next.lastCreatedId = created.sceneId;
  emit(std::move(next));
}

// Restores the remembered binder only while it is still the one the
// remembering operation left, inside the session's turn so that nothing
// changes between the check and the write.
platform::Task<> BinderBloc::onUndo() {
  // With nothing remembered, the request ends without a message.
  if (!undo_) co_return;
  platform::Task<data::ProjectSession::ChangeTurn> waiting = session_.takeTurn();
  data::ProjectSession::ChangeTurn turn = co_await waiting;
  // The whole structure is compared: if a document was added after a move, restoring the binder
  // from before the move would lose it, so the undo is refused. An empty left, from an operation
  // that failed, is refused as well.
  if (!undo_->left || session_.current(turn).structure != *undo_->left) {
    BinderState next = state();
    next.message = message(kUndoRefused);
    emit(std::move(next));
    co_return;
  }
  // The memory is emptied before the write, so a second undo request finds nothing and cannot
  // restore the same binder again.
  const Structure before = std::exchange(undo_, std::nullopt)->before;
  // The turn already held is passed on, and the change ignores the structure it is given, because
  // the comparison above has shown that it is the expected one.
  platform::Task<Structure> restoring = session_.mutateStructure(
      turn, [before](const Structure&) { return before; }, SnapshotReason::structure, "Undo");
  co_await restoring;
  BinderState next = freshState();
  next.message = message("Undone");
  emit(std::move(next));
}

}  // namespace tavro::bloc
