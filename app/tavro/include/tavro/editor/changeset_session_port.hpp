/*
 * Passes the change set applier's calls on to the project session, its repository and a clock. It
 * keeps no project data, so each call sees whichever project is open then.
 */
#pragma once

#include "tavro/data/project_session.hpp"
#include "tavro/editor/changeset_applier.hpp"

#include <tavro_platform/async/clock.hpp>

// The applier's view of the application's project session and library.
namespace tavro::editor {

class SessionChangesetProject : public ChangesetProjectPort {
 public:
  explicit SessionChangesetProject(data::ProjectSession& session, platform::Clock& clock = platform::systemClock())
      : session_(session), clock_(clock) {}

  format::ProjectFolder& folder() override { return session_.folder(); }
  std::string projectId() override { return open().id(); }
  format::ProjectMeta meta() override { return open().meta; }
  Task<void> reload() override { return session_.reload(); }
  void planChanged() override { session_.planChanged(); }
  void changesetApplied(std::string requestText) override { session_.changesetApplied(std::move(requestText)); }
  void changesetUndone() override { session_.changesetUndone(); }
  // Not a coroutine: with no project open, projectId() throws at the call itself, before there is
  // a task to await.
  Task<void> markChanged() override { return session_.repository().markChanged(projectId()); }
  data::DbTime now() override { return data::toDbTime(clock_.wallNow()); }
  Task<std::unique_ptr<Turn>> takeTurn() override {
    // Owns the session's turn behind the port's Turn; the virtual destructor there lets deleting
    // the base pointer destroy it.
    struct Held : Turn {
      explicit Held(data::ProjectSession::ChangeTurn turn) : turn(std::move(turn)) {}
      data::ProjectSession::ChangeTurn turn;
    };
    Task<data::ProjectSession::ChangeTurn> waiting = session_.takeTurn();
    co_return std::make_unique<Held>(co_await waiting);
  }

 private:
  // Looked up anew each time; the reference should not be kept across a reload or project change.
  const data::OpenProject& open() const {
    if (!session_.current()) throw data::NoProjectOpen();
    return *session_.current();
  }

  // Both are borrowed and must outlive this object.
  data::ProjectSession& session_;
  platform::Clock& clock_;
};

}  // namespace tavro::editor
