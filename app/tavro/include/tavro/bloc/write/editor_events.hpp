/*
 * The structs derived from EditorEvent are messages told apart by their runtime type. Those with
 * fields take the values through their constructors and check none of them. The empty ones just
 * signal, so a receiver has to find the details elsewhere.
 */
#pragma once

#include <tavro/data/project_summary.hpp>

#include <optional>
#include <string>

// What drives the editor's state holder.
namespace tavro::bloc {

struct EditorEvent {
  // Deleting through an EditorEvent pointer needs this to free a derived event's strings, and
  // dynamic_cast needs it to tell events apart.
  virtual ~EditorEvent() = default;
};

struct EditorOpenRequested : EditorEvent {
  // A document id alone gives restore false, no cursor and scroll 0.0.
  EditorOpenRequested(std::string docId, bool restore = false,
                      std::optional<data::CursorPosition> cursor = std::nullopt, double scroll = 0.0)
      : docId(std::move(docId)), restore(restore), cursor(std::move(cursor)), scroll(scroll) {}
  std::string docId;
  bool restore = false;
  std::optional<data::CursorPosition> cursor;
  double scroll = 0.0;
};

struct EditorContentChanged : EditorEvent {};
struct EditorFlushRequested : EditorEvent {
  // explicit keeps a bare bool from turning into a flush event.
  explicit EditorFlushRequested(bool endSessions = false) : endSessions(endSessions) {}
  bool endSessions = false;
};
struct EditorRecoveryResolved : EditorEvent {
  explicit EditorRecoveryResolved(bool recover) : recover(recover) {}
  bool recover = false;
};
struct EditorUndoRequested : EditorEvent {};
struct EditorRedoRequested : EditorEvent {};
struct EditorPreviousDocRequested : EditorEvent {};
struct EditorScrolled : EditorEvent {
  explicit EditorScrolled(double offset) : offset(offset) {}
  double offset = 0.0;
};
struct EditorSelectionChanged : EditorEvent {};
struct EditorProjectChanged : EditorEvent {};
struct EditorSplitRequested : EditorEvent {};
struct EditorSpeakerTagged : EditorEvent {
  // None removes the speaker at the caret.
  explicit EditorSpeakerTagged(std::optional<std::string> characterId) : characterId(std::move(characterId)) {}
  std::optional<std::string> characterId;
};
struct EditorSpeakersGuessed : EditorEvent {};
struct EditorSessionTargetSet : EditorEvent {
  explicit EditorSessionTargetSet(std::optional<long long> target) : target(target) {}
  // parseSessionTarget gives none for a typed "0"; a number passed in directly is kept unchanged,
  // even below 1.
  std::optional<long long> target;
};
struct EditorAiMarksCleared : EditorEvent {
  // With no default, the sender has to state the scope.
  explicit EditorAiMarksCleared(bool wholeProject) : wholeProject(wholeProject) {}
  bool wholeProject = false;
};
struct EditorAiMarkRemoved : EditorEvent {
  explicit EditorAiMarkRemoved(std::string paragraphId) : paragraphId(std::move(paragraphId)) {}
  std::string paragraphId;
};
struct EditorAiMarksReloaded : EditorEvent {};

}  // namespace tavro::bloc
