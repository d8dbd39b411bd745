#pragma once

#include "tavro/data/app_database.hpp"
#include "tavro/data/project_summary.hpp"

#include <tavro_platform/async/clock.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The project library: one row per project in the database, and the project
// folders under the projects root. A project in the library lives in
// "<safe title>.tavro" under the root; a deleted one under ".deleted".
namespace tavro::data {

class ProjectRepository {
 public:
  // root is an absolute folder; every "now" is one reading of clock.wallNow().
  ProjectRepository(AppDatabase& database, std::string root, platform::Clock& clock);

  const std::string& root() const { return root_; }
  platform::Clock& clock() const { return clock_; }

  // The row with that id, deleted or not.
  Task<std::optional<ProjectSummary>> get(std::string id);
  // Projects in the library, latest opened first.
  Task<std::vector<ProjectSummary>> list();
  Task<std::optional<ProjectSummary>> lastOpened();
  // Deleted projects, latest deleted first.
  Task<std::vector<ProjectSummary>> listDeleted();

  // A new project folder from the type's template, entered in the library.
  // The folder is built under a temporary name in the root and renamed into
  // place only when whole; a failure leaves neither folder nor row.
  Task<ProjectSummary> create(std::string title, format::ProjectType type);
  // Removes what creations killed part-way left in the root: temporary
  // folders, and folders (with their rows) still marked as being made,
  // unless a living process is still making them. Run at start.
  Task<void> removeUnfinishedCreations();
  // Enters the project in a filled folder, or brings its row up to date.
  // A folder whose id belongs to a live project in another existing folder
  // (a copy made outside the application) gets an id of its own, written
  // only once its files have been read and found whole. With backedUp the
  // row also says the project was backed up at that moment, as a folder
  // just restored from its backup is.
  Task<ProjectSummary> registerFolder(std::string path, bool backedUp = false);
  // Lists again the projects whose folders are under the root, as when the
  // library was lost: each "<name>.tavro" folder holding a project file is
  // entered as registerFolder does, in name order, and marked changed: no
  // backup of it is known. A folder that cannot be read is left as it is
  // and named among the unreadable.
  struct FoundAgain {
    std::vector<ProjectSummary> listed;
    std::vector<std::string> unreadable;  // folder names
  };
  Task<FoundAgain> registerFoldersUnderRoot();
  // A new, empty folder under the root, made exclusively: the next free
  // "<name>.tavro", "<name> (2).tavro", ... even against other processes; no row.
  Task<std::string> newProjectFolder(std::string title);
  // The project file and the row take the title; the folder keeps its name.
  Task<void> rename(std::string id, std::string title);
  // Moves the folder into ".deleted" and marks the row deleted.
  Task<void> deleteProject(std::string id);
  // Removes the row and the folder of a project made moments ago whose
  // filling failed, so no half-made project stays in the library.
  Task<void> discard(std::string id);
  Task<void> restoreDeleted(std::string id);
  // A copy titled "<title> (copy)" without snapshots or local state.
  Task<ProjectSummary> duplicate(std::string id);

  Task<void> markOpened(std::string id);
  Task<void> markChanged(std::string id);
  Task<void> markBackedUp(std::string id);
  // Sets the last backup time back to one read before a backup that did
  // not take its place (none: never backed up).
  Task<void> putBackLastBackup(std::string id, std::optional<DbTime> at);

  struct Resume {
    std::optional<CursorPosition> cursor;
    std::optional<InputMode> inputMode;
    std::optional<double> scroll;
  };
  // The document id is always written (NULL when none); the rest only when given.
  Task<void> saveResume(std::string id, std::optional<std::string> docId, Resume resume = {});

  // The folder name for a title: no characters that folders refuse, white
  // space folded, at most 60 UTF-16 code units, "Untitled" when empty.
  static std::string safeFolderName(std::string_view title);

 private:
  Task<ProjectSummary> require(std::string id);
  Task<void> update(std::string id, ProjectsCompanion change);
  // The first free "<name>.tavro", "<name> (2).tavro", ... under the root.
  std::string uniqueFolder(std::string_view title) const;
  DbTime now() const;

  AppDatabase& database_;
  std::string root_;
  platform::Clock& clock_;
};

}  // namespace tavro::data
