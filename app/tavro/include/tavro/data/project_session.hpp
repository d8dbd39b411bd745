#pragma once

#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_summary.hpp"
#include "tavro/data/turn_queue.hpp"

#include <tavro_format/folder_lock.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_platform/async/stream.hpp>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// The one project open in the application, and the two changes every
// feature makes to it: its project file and its binder. Each change takes a
// snapshot, writes, marks the project changed in the library and broadcasts
// the new OpenProject.
namespace tavro::data {

// What operations that need an open project fail with when none is.
class NoProjectOpen : public std::logic_error {
 public:
  NoProjectOpen() : std::logic_error("No project open") {}
};

struct OpenProject {
  ProjectSummary summary;
  format::ProjectMeta meta;
  format::Structure structure;
  std::int64_t revision = 0;
  // Another process holds the project's lock: nothing here writes it.
  bool readOnly = false;
  // Files and folders of the project's folder whose names are not UTF-8,
  // shown escaped: snapshots and listings leave them out.
  std::vector<std::string> unlisted;
  // Nodes of the binder left out as they name files outside the document
  // folders, with the nodes below them.
  std::vector<format::BinderNodeLeftOut> nodesLeftOut;
  // With parts left out, structure.json as read holds text that the
  // binder's next change writes over. When no snapshot could keep it, what
  // kept it from being taken: until one does, no change of the binder is
  // written (each tries the snapshot again first).
  std::exception_ptr binderNotKept;
  // Files changed outside Tavro that no snapshot could keep as they are (a
  // full disk): what kept it from being taken. The project is then open
  // read-only, so that nothing Tavro writes replaces them uncopied.
  std::exception_ptr outsideNotKept;

  const std::string& id() const { return summary.id; }
  // Always one revision later, so two successive states never compare equal.
  OpenProject copyWith(std::optional<ProjectSummary> newSummary, std::optional<format::ProjectMeta> newMeta,
                       std::optional<format::Structure> newStructure) const;
  bool operator==(const OpenProject&) const = default;
};

class ProjectSession {
 public:
  using BackendFactory = std::function<std::shared_ptr<format::StorageBackend>(const std::string& path)>;
  using MetaChange = std::function<format::ProjectMeta(const format::ProjectMeta&)>;
  using StructureChange = std::function<format::Structure(const format::Structure&)>;

  // Folders are read through a LocalFsBackend unless told otherwise.
  explicit ProjectSession(ProjectRepository& repository, BackendFactory backendFactory = {});

  ProjectRepository& repository() { return repository_; }
  // Throws NoProjectOpen.
  format::ProjectFolder& folder();
  // The same, held by a read of several steps that must end on the project
  // it began on: another project opened meanwhile replaces the session's.
  std::shared_ptr<format::ProjectFolder> heldFolder() const;
  // Whether folder is still the open one (no close or open in between).
  bool stillOpen(const std::shared_ptr<format::ProjectFolder>& folder) const { return folder_ && folder_ == folder; }
  const std::optional<OpenProject>& current() const { return current_; }

  // The open project after every change; none after close.
  platform::Stream<std::optional<OpenProject>> changes() const { return changes_.stream(); }
  // Plan notes, codex entries or the mind map changed.
  platform::Stream<platform::Unit> planChanges() const { return planChanges_.stream(); }
  // The request text of each change set applied.
  platform::Stream<std::string> appliedChangesets() const { return appliedChangesets_.stream(); }
  // Each applied change set undone: its files hold their text from before.
  platform::Stream<platform::Unit> undoneChangesets() const { return undoneChangesets_.stream(); }

  // Replaces any open project once both of its files have been read. A
  // project on the local disk is opened for writing only by the process
  // that holds its folder lock; any other opens it read-only.
  Task<OpenProject> open(ProjectSummary summary);
  void close();
  // Re-reads the project file and the binder; nothing when none is open.
  Task<void> reload();

  // Held by an operation of several steps (read, write files, change the
  // binder) so that every step sees what the previous one left: while it
  // lives, no other change of the project starts. Changes made with it do
  // not wait for another turn.
  class ChangeTurn {
   public:
    ChangeTurn(ChangeTurn&&) noexcept = default;
    // The folder of the project that was open when the turn began.
    format::ProjectFolder& folder() const { return *folder_; }

   private:
    friend class ProjectSession;
    ChangeTurn(TurnQueue::Turn turn, std::shared_ptr<format::ProjectFolder> folder)
        : turn_(std::move(turn)), folder_(std::move(folder)) {}
    TurnQueue::Turn turn_;
    std::shared_ptr<format::ProjectFolder> folder_;
  };

  // Waits for the change turn; throws NoProjectOpen when none is open then.
  Task<ChangeTurn> takeTurn();
  // The same for the project whose folder an operation holds; throws
  // NoProjectOpen when another is open then.
  Task<ChangeTurn> takeTurn(std::shared_ptr<format::ProjectFolder> folder);
  // The open project within a turn; throws NoProjectOpen when the project
  // was closed or another one opened since the turn began.
  const OpenProject& current(const ChangeTurn& turn) const;

  // Changes run one at a time, each from the state the previous one left.
  Task<format::ProjectMeta> updateMeta(MetaChange change, std::string note);
  Task<format::Structure> mutateStructure(StructureChange change, format::SnapshotReason reason,
                                          std::optional<std::string> note = std::nullopt, bool snapshot = true);
  // A text file that a node the change adds names: written once the change
  // is accepted (and its snapshot taken), before the binder that names it,
  // so that a refused change writes nothing and no node is without its file;
  // removed again when the binder is not written.
  struct NewText {
    std::string path;
    format::DocumentText text;
  };
  // The same within a turn already held.
  Task<format::ProjectMeta> updateMeta(const ChangeTurn& turn, MetaChange change, std::string note);
  Task<format::Structure> mutateStructure(const ChangeTurn& turn, StructureChange change, format::SnapshotReason reason,
                                          std::optional<std::string> note = std::nullopt, bool snapshot = true,
                                          std::vector<NewText> newTexts = {});
  Task<void> refreshSummary();

  void planChanged() { planChanges_.add(platform::Unit{}); }
  void changesetApplied(std::string requestText) { appliedChangesets_.add(std::move(requestText)); }
  void changesetUndone() { undoneChangesets_.add(platform::Unit{}); }

 private:
  // The open folder and project, or NoProjectOpen.
  std::pair<std::shared_ptr<format::ProjectFolder>, OpenProject> requireOpen() const;
  void publish(OpenProject project);

  ProjectRepository& repository_;
  BackendFactory backendFactory_;
  std::shared_ptr<format::ProjectFolder> folder_;
  std::optional<format::FolderLock> lock_;  // of folder_, when it is a local folder this process writes
  std::optional<std::string> lockedRoot_;
  std::optional<OpenProject> current_;
  TurnQueue changesInTurn_;
  platform::StreamController<std::optional<OpenProject>> changes_;
  platform::StreamController<platform::Unit> planChanges_;
  platform::StreamController<std::string> appliedChangesets_;
  platform::StreamController<platform::Unit> undoneChangesets_;
};

}  // namespace tavro::data
