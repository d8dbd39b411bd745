#pragma once

#include "tavro/data/file_layer.hpp"
#include "tavro/data/project_repository.hpp"
#include "tavro/data/project_summary.hpp"

#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/async/task.hpp>
#include <tavro_platform/async/worker.hpp>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Zip backups of project folders and their restore as new projects. The
// archives are written and read on a worker thread, streamed file by file,
// so the main loop stays free and no archive is held in memory whole.
namespace tavro::data {

// A failure to show the author as it stands.
class BackupException : public std::runtime_error {
 public:
  explicit BackupException(const std::string& message) : std::runtime_error(message) {}
  std::string message() const { return what(); }
};

// The share of the work done, 0 to 1, reported on the main loop.
using BackupProgress = std::function<void(double)>;

// The files a backup leaves out, as the folder's listing shows their names
// (escaped); in a library's archive each after its project's title and a "/".
struct LeftOutFiles {
  std::vector<std::string> notUtf8;            // no name in an archive can hold them
  std::vector<std::string> controlCharacters;  // names the archive refuses

  bool empty() const { return notUtf8.empty() && controlCharacters.empty(); }
};

// The last backup times a record replaced, by project id, put back when
// its archive does not take its name after all.
using BackupTimes = std::vector<std::pair<std::string, std::optional<DbTime>>>;

// Records a backup whose archive is written whole, before the archive
// takes its name, and returns the times it replaced; a record that fails
// leaves no archive, and an archive that then fails to take its name
// leaves no record.
using BackupRecord = std::function<Task<BackupTimes>()>;

class BackupService {
 public:
  // files: the calls that write the archives (a test's may fill up).
  explicit BackupService(ProjectRepository& projects, FileLayer& files = systemFiles());

  // "<safe title> <local date>.tavro.zip".
  std::string fileName(std::string_view title) const;

  // Writes the archive of one project, or of the whole library, to target.
  // The archive is written beside it, recorded, and moved over it only when
  // whole, on disk and recorded, so an earlier file at target survives any
  // interruption and a failed record; a move that fails puts the record
  // back as it was. Returns the files left out for names
  // that no archive can hold.
  Task<LeftOutFiles> backupProject(std::string id, std::string target, platform::CancellationToken cancel = {},
                                   BackupProgress progress = {}, BackupRecord record = {});
  Task<LeftOutFiles> backupLibrary(std::string target, platform::CancellationToken cancel = {},
                                   BackupProgress progress = {}, BackupRecord record = {});
  Task<std::vector<std::string>> libraryIds();
  // Marks the projects backed up, all or none of them, and returns the
  // times it replaced.
  Task<BackupTimes> markSaved(std::vector<std::string> ids);

  // Backs up every project changed since its last backup into folder; a
  // project that fails is logged, stays not backed up, and the run goes on.
  // Returns the paths written, in library order.
  Task<std::vector<std::string>> autoBackup(std::string folder, platform::CancellationToken cancel = {});

  // Restores the projects of the archive at archivePath as new projects;
  // fileName names the chosen file in messages. Refuses an archive with an
  // unsafe entry name, no manifest, or past the size bounds before writing
  // anything. A cancelled restore leaves no folder and no row.
  Task<std::vector<ProjectSummary>> restore(std::string archivePath, std::string fileName,
                                            platform::CancellationToken cancel = {}, BackupProgress progress = {});

 private:
  // Returns the files left out, each after its project's name in leftOutNames.
  Task<LeftOutFiles> writeArchive(std::string kind, std::vector<ProjectSummary> projects,
                                  std::vector<std::string> prefixes, std::vector<std::string> leftOutNames,
                                  std::string target, platform::CancellationToken cancel, BackupProgress progress,
                                  BackupRecord record);
  // Puts back the last backup times a record replaced.
  Task<void> unmarkSaved(BackupTimes times);

  ProjectRepository& projects_;
  FileLayer& files_;
  platform::Worker worker_{"backup"};
};

}  // namespace tavro::data
