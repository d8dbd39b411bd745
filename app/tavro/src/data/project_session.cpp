#include "tavro/data/project_session.hpp"

#include "tavro/data/read_only_backend.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/local_fs_backend.hpp>

#include <glib.h>

#include <filesystem>
#include <set>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

OpenProject OpenProject::copyWith(std::optional<ProjectSummary> newSummary, std::optional<format::ProjectMeta> newMeta,
                                  std::optional<format::Structure> newStructure) const {
  return OpenProject{newSummary ? std::move(*newSummary) : summary,
                     newMeta ? std::move(*newMeta) : meta,
                     newStructure ? std::move(*newStructure) : structure,
                     revision + 1,
                     readOnly,
                     unlisted,
                     nodesLeftOut,
                     binderNotKept,
                     outsideNotKept};
}

namespace {

std::shared_ptr<format::StorageBackend> localBackend(const std::string& path) {
  return std::make_shared<format::LocalFsBackend>(path);
}

// A damaged file of the project, told with the folder it belongs to.
[[noreturn]] void rethrowNamingFolder(const std::string& folder) {
  try {
    throw;
  } catch (const format::FormatException& error) {
    throw format::FormatException("The project in " + folder + " cannot be opened: " + error.what());
  } catch (const std::invalid_argument& error) {
    throw format::FormatException("The project in " + folder + " cannot be opened: " + error.what());
  } catch (const std::out_of_range& error) {
    throw format::FormatException("The project in " + folder + " cannot be opened: " + error.what());
  }
}

// The binder as read, with what it left out, is written over at the next
// change of the binder: a snapshot keeps it, unless one holds it already.
// Throws what kept the snapshot from being taken.
Task<void> keepTheBinderAsRead(format::SnapshotStore& snapshots) {
  const std::string path = format::ProjectFolder::structurePath;
  Task<format::FileHashes> hashing = snapshots.currentHashes({path});
  const format::FileHashes now = co_await hashing;
  Task<std::vector<format::SnapshotManifest>> listing = snapshots.list();
  for (const format::SnapshotManifest& manifest : co_await listing) {
    const auto held = manifest.files.find(path);
    if (held != manifest.files.end() && now.count(path) != 0 && held->second == now.at(path)) co_return;
  }
  Task<format::SnapshotManifest> taking = snapshots.create(
      format::SnapshotReason::externalChange, "Before parts of the binder Tavro cannot open were left out");
  co_await taking;
}

// A snapshot of the files as they are, outside changes and all, which then
// count as written; earlier snapshots hold them as they were before.
Task<void> keepOutsideChanges(format::ProjectFolder& folder, std::size_t changed) {
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(
      format::SnapshotReason::externalChange,
      std::to_string(changed) + (changed == 1 ? " file" : " files") + " changed outside Tavro");
  co_await snapshot;
  Task<void> acknowledging = folder.acknowledgeExternalChanges();
  co_await acknowledging;
}

// The new nodes' texts go first, so that no node names a file that is not
// there. When the binder is not written after all, they go again, but for
// any the binder on disk names (a write that failed once in place): a file
// left over is clutter, a node without its file would lose the text.
Task<void> writeWithNewTexts(format::ProjectFolder& folder, const format::Structure& structure,
                             std::vector<ProjectSession::NewText> texts) {
  std::vector<std::string> written;
  std::exception_ptr failure;
  try {
    for (ProjectSession::NewText& text : texts) {
      Task<void> writingText = folder.writeText(text.path, std::move(text.text));
      co_await writingText;
      written.push_back(text.path);
    }
    Task<void> writing = folder.writeStructure(structure);
    co_await writing;
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) co_return;
  try {
    Task<format::Structure> reading = folder.readStructure();
    const format::Structure onDisk = co_await reading;
    std::set<std::string> named;
    for (const format::BinderNode& root : onDisk.roots()) named.merge(onDisk.filesUnder(root.id));
    for (const std::string& path : written) {
      if (named.contains(path)) continue;
      Task<void> removing = folder.deleteFile(path);
      co_await removing;
    }
  } catch (const std::runtime_error& error) {
    g_warning("A new text of a binder change that failed was left in place: %s", error.what());
  }
  std::rethrow_exception(failure);
}

}  // namespace

ProjectSession::ProjectSession(ProjectRepository& repository, BackendFactory backendFactory)
    : repository_(repository), backendFactory_(backendFactory ? std::move(backendFactory) : localBackend) {}

format::ProjectFolder& ProjectSession::folder() {
  if (!folder_) throw NoProjectOpen();
  return *folder_;
}

std::shared_ptr<format::ProjectFolder> ProjectSession::heldFolder() const {
  if (!folder_) throw NoProjectOpen();
  return folder_;
}

std::pair<std::shared_ptr<format::ProjectFolder>, OpenProject> ProjectSession::requireOpen() const {
  if (!folder_ || !current_) throw NoProjectOpen();
  return {folder_, *current_};
}

void ProjectSession::publish(OpenProject project) {
  current_ = std::move(project);
  changes_.add(current_);
}

Task<OpenProject> ProjectSession::open(ProjectSummary summary) {
  std::shared_ptr<format::StorageBackend> backend = backendFactory_(summary.path);
  const std::optional<std::string> root = backend->localRoot();
  std::optional<format::FolderLock> lock;
  bool readOnly = false;
  if (root) {
    std::error_code error;
    if (!std::filesystem::is_directory(*root, error)) {
      throw format::FormatException("The project in " + summary.path + " cannot be opened: its folder is missing.");
    }
    // Reopening the project this process writes keeps the lock it holds.
    if (!(lock_ && lockedRoot_ == root)) {
      lock = format::FolderLock::tryTake(*root);
      readOnly = !lock;
    }
  }
  if (readOnly) backend = std::make_shared<ReadOnlyBackend>(backend);
  auto folder = std::make_shared<format::ProjectFolder>(backend);
  std::exception_ptr outsideNotKept;
  format::ProjectMeta meta;
  format::Structure structure;
  std::vector<format::BinderNodeLeftOut> nodesLeftOut;
  std::exception_ptr binderNotKept;
  std::vector<std::string> unlisted;
  try {
    Task<std::vector<std::string>> unlisting = backend->unlisted();
    unlisted = co_await unlisting;
    if (!readOnly) {
      Task<std::vector<std::string>> checking = folder->externalChanges();
      std::vector<std::string> changed = co_await checking;
      if (!changed.empty()) {
        Task<void> keeping = keepOutsideChanges(*folder, changed.size());
        try {
          co_await keeping;
        } catch (const std::runtime_error& error) {
          // Opened read-only, the written record as it was: the outside
          // changes are noticed again, and kept, at the next open.
          g_warning("The files changed outside Tavro were not kept in a snapshot: %s", error.what());
          outsideNotKept = std::current_exception();
          readOnly = true;
          lock.reset();
          backend = std::make_shared<ReadOnlyBackend>(backend);
          folder = std::make_shared<format::ProjectFolder>(backend);
        }
      }
    }
    Task<format::ProjectMeta> metaReading = folder->readMeta();
    meta = co_await metaReading;
    Task<format::ProjectFolder::StructureRead> structureReading = folder->readStructureSkipping();
    format::ProjectFolder::StructureRead read = co_await structureReading;
    structure = std::move(read.structure);
    nodesLeftOut = std::move(read.skipped);
    structure.draft();  // a binder without a draft is damaged
    if (!readOnly && !nodesLeftOut.empty()) {
      // The project opens all the same; the notice that names what is left
      // out says why its binder stays as it is.
      Task<void> keeping = keepTheBinderAsRead(folder->snapshots());
      try {
        co_await keeping;
      } catch (const std::runtime_error& error) {
        g_warning("The binder as read was not kept in a snapshot: %s", error.what());
        binderNotKept = std::current_exception();
      }
    }
  } catch (...) {
    rethrowNamingFolder(summary.path);
  }
  folder_ = folder;
  if (lock || readOnly || !root) {
    lock_ = std::move(lock);
    lockedRoot_ = lock_ ? root : std::nullopt;
  }
  current_ = OpenProject{summary,  std::move(meta),     std::move(structure),    0,
                         readOnly, std::move(unlisted), std::move(nodesLeftOut), binderNotKept,
                         outsideNotKept};
  Task<void> marking = repository_.markOpened(summary.id);
  co_await marking;
  changes_.add(current_);
  co_return *current_;
}

void ProjectSession::close() {
  folder_.reset();
  lock_.reset();
  lockedRoot_.reset();
  current_.reset();
  changes_.add(std::nullopt);
}

Task<void> ProjectSession::reload() {
  Task<TurnQueue::Turn> waiting = changesInTurn_.acquire();
  TurnQueue::Turn turn = co_await waiting;
  if (!current_) co_return;
  auto [folder, project] = requireOpen();
  Task<format::ProjectMeta> metaReading = folder->readMeta();
  format::ProjectMeta meta = co_await metaReading;
  Task<format::Structure> structureReading = folder->readStructure();
  format::Structure structure = co_await structureReading;
  // The files on disk now, restored or changed by a change set, are ours.
  Task<void> acknowledging = folder->acknowledgeExternalChanges();
  co_await acknowledging;
  if (!stillOpen(folder)) throw NoProjectOpen();
  publish(current_->copyWith(std::nullopt, std::move(meta), std::move(structure)));
  planChanged();
}

Task<ProjectSession::ChangeTurn> ProjectSession::takeTurn() {
  Task<TurnQueue::Turn> waiting = changesInTurn_.acquire();
  TurnQueue::Turn turn = co_await waiting;
  auto [folder, project] = requireOpen();
  co_return ChangeTurn(std::move(turn), folder);
}

Task<ProjectSession::ChangeTurn> ProjectSession::takeTurn(std::shared_ptr<format::ProjectFolder> folder) {
  Task<ChangeTurn> waiting = takeTurn();
  ChangeTurn turn = co_await waiting;
  if (!stillOpen(folder)) throw NoProjectOpen();
  co_return turn;
}

const OpenProject& ProjectSession::current(const ChangeTurn& turn) const {
  if (!current_ || !stillOpen(turn.folder_)) throw NoProjectOpen();
  return *current_;
}

Task<format::ProjectMeta> ProjectSession::updateMeta(MetaChange change, std::string note) {
  Task<ChangeTurn> waiting = takeTurn();
  ChangeTurn turn = co_await waiting;
  Task<format::ProjectMeta> updating = updateMeta(turn, std::move(change), std::move(note));
  co_return co_await updating;
}

Task<format::Structure> ProjectSession::mutateStructure(StructureChange change, format::SnapshotReason reason,
                                                        std::optional<std::string> note, bool snapshot) {
  Task<ChangeTurn> waiting = takeTurn();
  ChangeTurn turn = co_await waiting;
  Task<format::Structure> mutating = mutateStructure(turn, std::move(change), reason, std::move(note), snapshot);
  co_return co_await mutating;
}

Task<format::ProjectMeta> ProjectSession::updateMeta(const ChangeTurn& turn, MetaChange change, std::string note) {
  const OpenProject project = current(turn);
  format::ProjectFolder& folder = turn.folder();
  format::ProjectMeta meta = change(project.meta);
  Task<format::SnapshotManifest> snapshot = folder.snapshots().create(format::SnapshotReason::structure, note);
  co_await snapshot;
  Task<void> writing = folder.writeMeta(meta);
  co_await writing;
  if (meta.title != project.meta.title) {
    Task<void> renaming = repository_.rename(project.id(), meta.title);
    co_await renaming;
  }
  Task<void> marking = repository_.markChanged(project.id());
  co_await marking;
  Task<std::optional<ProjectSummary>> reading = repository_.get(project.id());
  std::optional<ProjectSummary> summary = co_await reading;
  if (stillOpen(turn.folder_)) publish(current_->copyWith(std::move(summary), meta, std::nullopt));
  co_return meta;
}

Task<format::Structure> ProjectSession::mutateStructure(const ChangeTurn& turn, StructureChange change,
                                                        format::SnapshotReason reason, std::optional<std::string> note,
                                                        bool snapshot, std::vector<NewText> newTexts) {
  const OpenProject project = current(turn);
  format::ProjectFolder& folder = turn.folder();
  // A refused change throws here, before anything is written: a title or
  // synopsis longer than a paragraph may be too, whichever road it came by.
  format::Structure structure = change(project.structure);
  for (const format::BinderNode& root : structure.roots()) format::requireTextsWithinBound(root);
  if (project.binderNotKept) {
    // Refused, nothing written, while the text left out has no other copy.
    Task<void> keeping = keepTheBinderAsRead(folder.snapshots());
    try {
      co_await keeping;
    } catch (const std::runtime_error& error) {
      g_warning("The binder was not changed, as no snapshot could keep it as read: %s", error.what());
      throw format::StructureException(
          "The binder stays as it is: Tavro could not keep it in a snapshot as it was read, and a change now would "
          "lose what was left out of it. Try again once there is room for the snapshot.");
    }
    if (stillOpen(turn.folder_)) current_->binderNotKept = nullptr;
  }
  if (snapshot) {
    Task<format::SnapshotManifest> taking = folder.snapshots().create(reason, note);
    co_await taking;
  }
  Task<void> writing = writeWithNewTexts(folder, structure, std::move(newTexts));
  co_await writing;
  Task<void> marking = repository_.markChanged(project.id());
  co_await marking;
  if (stillOpen(turn.folder_)) publish(current_->copyWith(std::nullopt, std::nullopt, structure));
  co_return structure;
}

Task<void> ProjectSession::refreshSummary() {
  if (!current_) co_return;
  auto folder = folder_;
  Task<std::optional<ProjectSummary>> reading = repository_.get(current_->id());
  std::optional<ProjectSummary> summary = co_await reading;
  if (summary && current_ && stillOpen(folder))
    publish(current_->copyWith(std::move(summary), std::nullopt, std::nullopt));
}

}  // namespace tavro::data
