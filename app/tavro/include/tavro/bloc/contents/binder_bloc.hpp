#pragma once

#include "tavro/bloc/contents/binder_events.hpp"
#include "tavro/bloc/contents/binder_state.hpp"
#include "tavro/bloc/shared/editor_document_port.hpp"

#include <tavro/data/binder_repository.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/data/turn_queue.hpp>
#include <tavro_platform/async/subscription.hpp>
#include <tavro_platform/state/bloc.hpp>

#include <functional>
#include <optional>
#include <string>

// The state holder of the contents view: the open project's binder with the
// view's expansion, move mode and messages, and the author's binder
// commands turned into changes of the project.
//
// Handlers that change the project run one at a time, each starting from the
// binder the previous one left, so quick presses all land. Undo puts back
// the binder as it was before the last move or trash, but only while the
// binder is still exactly what that operation left; otherwise it changes
// nothing and says so, since a later change would be lost.
namespace tavro::bloc {

class BinderBloc : public platform::Bloc<BinderEvent, BinderState> {
 public:
  static constexpr const char* kUndoRefused = "The binder changed since, so undo it from History.";

  BinderBloc(EditorDocumentPort& editor, data::BinderRepository& repository, data::ProjectSession& session);

  platform::Task<> close() override;

 private:
  struct ProjectChanged;
  // What undo restores, and the binder the remembering operation left.
  struct UndoMemory {
    format::Structure before;
    std::optional<format::Structure> left;
  };

  void apply(const std::optional<data::OpenProject>& project, bool fresh);
  BinderState freshState() const;
  BinderMessage message(std::string text, bool undoable = false);
  static std::string stayedText(const std::optional<format::Structure>& structure,
                                const std::vector<std::string>& stayed, bool up);
  // Runs a change of the project in turn; a refused structure change
  // becomes the message, and so does why any other failed.
  platform::Task<> guarded(std::function<platform::Task<>()> work);
  void remember();
  void rememberLeft();

  platform::Task<> onMove(MoveDirection direction);
  platform::Task<> onMoveTo(std::string parentId);
  platform::Task<> onReorder(std::string id, std::size_t index, std::optional<std::string> parentId);
  platform::Task<> onTrash(std::optional<std::vector<std::string>> ids);
  platform::Task<> onPutBack(std::string id);
  platform::Task<> onEmptyTrash();
  platform::Task<> onMerge();
  platform::Task<> onNewDocument(BinderNewDocumentRequested event);
  platform::Task<> onNewFolder(std::string parentId, std::string title);
  platform::Task<> onUndo();

  EditorDocumentPort& editor_;
  data::BinderRepository& repository_;
  data::ProjectSession& session_;
  std::optional<platform::Subscription> subscription_;
  std::optional<UndoMemory> undo_;
  std::int64_t messages_ = 0;
  data::TurnQueue changes_;
};

}  // namespace tavro::bloc
