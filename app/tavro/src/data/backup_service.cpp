/*
 * Backs up projects into zip archives and restores them, as coroutines that keep file work on a
 * worker and use the project repository between those jobs. A backup lists the project folders,
 * has the worker write an archive beside the target, records the backup time, and only then moves
 * the archive into place; a late failure undoes the recorded times. Single, whole-library and
 * automatic backups share that one path and differ in prefixes and in how they treat errors. A
 * restore has the worker extract into staging folders under the projects root, then renames and
 * registers them one by one.
 */
#include "tavro/data/backup_service.hpp"

#include "backup_archive.hpp"

#include "tavro/data/db_time.hpp"

#include <tavro_format/deterministic_json.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/paths.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/utc_time.hpp>
#include <tavro_platform/async/event_loop.hpp>

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <iostream>
#include <memory>
#include <system_error>

namespace tavro::data {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<format::ProjectFolder> folderAt(const std::string& path) {
  return std::make_unique<format::ProjectFolder>(std::make_shared<format::LocalFsBackend>(path));
}

// Progress reported on the worker thread reaches the caller on the main loop.
backup_archive::Progress onLoop(BackupProgress progress) {
  // An empty callback gives an empty reporter, so nothing is posted to the loop when the caller
  // does not listen.
  if (!progress) return {};
  // The callback is copied into each posted function, because a post may run after the worker's
  // job has ended.
  return [progress](double done) { platform::postToLoop([progress, done] { progress(done); }); };
}

// Moves a staged folder to the first free "<name>.tavro", "<name> (2).tavro", … never over another folder.
std::string moveToFreeFolder(const fs::path& staged, const fs::path& root, const std::string& name) {
  // With the name "Novel", n = 1 tries "Novel.tavro" and n = 2 tries "Novel (2).tavro". The loop
  // ends by a successful rename or by throwing.
  for (int n = 1;; ++n) {
    const fs::path candidate = root / (n == 1 ? name + ".tavro" : name + " (" + std::to_string(n) + ").tavro");
    // symlink_status does not follow links, so a link whose target is gone still counts as a taken
    // name.
    if (fs::exists(fs::symlink_status(candidate))) continue;
    // The check above can be outdated by the time of the move. RENAME_NOREPLACE makes the kernel
    // refuse an existing name in the same step, where a plain rename could replace an empty
    // folder.
    if (::renameat2(AT_FDCWD, staged.c_str(), AT_FDCWD, candidate.c_str(), RENAME_NOREPLACE) == 0) {
      // Flushing the parent folder makes the new name itself durable. It is best effort: the move
      // has already happened, so a folder that cannot be opened is no error.
      const int fd = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
      if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
      }
      return candidate.string();
    }
    // These two errors mean the name was taken in the meantime, and the next number is tried. Any
    // other error would come back for every number, so it ends the loop.
    if (errno != EEXIST && errno != ENOTEMPTY) {
      throw std::system_error(errno, std::generic_category(),
                              "Cannot move the restored project to " + candidate.string());
    }
  }
}

// Deletes the staging folders from index from onward. Errors are ignored, since callers are
// already on their way to throwing something else, and a folder that has been moved away is simply
// not found.
void removeFolders(const std::vector<backup_archive::ExtractedProject>& projects, std::size_t from = 0) {
  for (std::size_t i = from; i < projects.size(); ++i) {
    std::error_code ignored;
    fs::remove_all(projects[i].folder, ignored);
  }
}

// The project's files in the backend's listing order, named under prefix;
// those the archive cannot name go to unnamed, shown after shownPrefix.
Task<std::vector<backup_archive::Entry>> entriesOf(ProjectSummary project, std::string prefix, std::string shownPrefix,
                                                   std::vector<std::string>& unnamed) {
  auto backend = std::make_shared<format::LocalFsBackend>(project.path);
  Task<std::vector<std::string>> listing = backend->list();
  std::vector<std::string> paths = co_await listing;
  std::vector<backup_archive::Entry> entries;
  for (std::string& path : paths) {
    if (!backup_archive::belongsInBackup(path)) continue;
    if (backup_archive::archiveCanName(path)) {
      // The prefix goes into the archive name only: "project/" and "a/b.txt" give
      // "project/a/b.txt", while root and path still locate the file on disk.
      entries.push_back({prefix + path, project.path, path});
    } else {
      unnamed.push_back(shownPrefix + format::escapedName(path));
    }
  }
  co_return entries;
}

}  // namespace

BackupService::BackupService(ProjectRepository& projects, FileLayer& files) : projects_(projects), files_(files) {}

std::string BackupService::fileName(std::string_view title) const {
  // The day is the local one, whereas the manifest's creation time is UTC, so around midnight the
  // two can show different days.
  return ProjectRepository::safeFolderName(title) + " " + localDate(projects_.clock().wallNow()) + ".tavro.zip";
}

// projects, prefixes and leftOutNames run in parallel: index i in each belongs to the same
// project. The archive is written under another name first, so a failure while listing or writing
// leaves the target as it was and records no time.
Task<LeftOutFiles> BackupService::writeArchive(std::string kind, std::vector<ProjectSummary> projects,
                                               std::vector<std::string> prefixes, std::vector<std::string> leftOutNames,
                                               std::string target, platform::CancellationToken cancel,
                                               BackupProgress progress, BackupRecord record) {
  nlohmann::json listed = nlohmann::json::array();
  // The manifest keeps the order of projects, which is also the order in which the numbered
  // prefixes of a library backup are given out.
  for (const ProjectSummary& project : projects) listed.push_back({{"id", project.id}, {"title", project.title}});
  const auto created = std::chrono::time_point_cast<std::chrono::microseconds>(projects_.clock().wallNow());
  std::string manifest = format::encodeDeterministicJson(
      {{"kind", kind}, {"created", format::formatUtcTime(created)}, {"projects", listed}});

  std::vector<backup_archive::Entry> entries;
  LeftOutFiles leftOut;
  for (std::size_t i = 0; i < projects.size(); ++i) {
    // One missing folder fails the whole backup, before anything is written, instead of producing
    // an archive that lacks a project its manifest lists.
    if (!fs::is_directory(projects[i].path)) {
      throw std::runtime_error("The folder of " + projects[i].title + " is missing: " + projects[i].path);
    }
    // The coroutine holds a reference into leftOut, so it has to finish while leftOut is alive; it
    // is awaited right below.
    Task<std::vector<backup_archive::Entry>> listing =
        entriesOf(projects[i], prefixes[i], leftOutNames[i], leftOut.controlCharacters);
    std::vector<backup_archive::Entry> project = co_await listing;
    for (auto& entry : project) entries.push_back(std::move(entry));
    format::LocalFsBackend files(projects[i].path);
    Task<std::vector<std::string>> unlisting = files.unlisted();
    const std::vector<std::string> unlisted = co_await unlisting;
    for (const std::string& name : unlisted) {
      // Files that never go into backups are not reported as left out either.
      if (backup_archive::belongsInBackup(name)) leftOut.notUtf8.push_back(leftOutNames[i] + name);
    }
  }
  Task<std::string> writing =
      worker_.run([target, manifest = std::move(manifest), entries = std::move(entries), cancel,
                   report = onLoop(std::move(progress)), &files = files_](const platform::CancellationToken& closing) {
        // Either the caller or the closing worker can stop the write. Both callbacks refer to this
        // source, so it is declared before the registrations and destroyed after them.
        platform::CancellationSource both;
        auto fromCaller = cancel.onCancel([&both] { both.cancel(); });
        auto fromWorker = closing.onCancel([&both] { both.cancel(); });
        return backup_archive::writeBeside(target, manifest, entries, both.token(), report, files);
      });
  const std::string written = co_await writing;
  // Recorded before it takes the target's name: a record that fails leaves
  // no archive and whatever was at the target, as the author is told.
  std::exception_ptr unrecorded;
  BackupTimes replaced;
  try {
    if (record) {
      Task<BackupTimes> recording = record();
      replaced = co_await recording;
    }
  } catch (...) {
    // The exception is kept for later because a coroutine cannot co_await inside a catch block,
    // and the written archive still has to be discarded on the worker.
    unrecorded = std::current_exception();
  }
  std::exception_ptr unplaced;
  // Runs in both cases, to place or to discard. The caller's cancel token is no longer consulted
  // here: once the time is recorded, the archive is to take its name.
  Task<void> placing = worker_.run([written, target, unrecorded](const platform::CancellationToken&) {
    if (unrecorded) {
      backup_archive::discard(written);
    } else {
      backup_archive::place(written, target);
    }
  });
  try {
    co_await placing;
  } catch (...) {
    unplaced = std::current_exception();
  }
  // The recording error wins over a failed discard, as it is what stopped the backup. No times
  // need undoing here, because replaced was never assigned.
  if (unrecorded) std::rethrow_exception(unrecorded);
  if (unplaced) {
    // No archive took the name: the projects are as backed up as before.
    Task<void> unmarking = unmarkSaved(std::move(replaced));
    // Without a record function replaced is empty and this does nothing.
    co_await unmarking;
    std::rethrow_exception(unplaced);
  }
  co_return leftOut;
}

Task<LeftOutFiles> BackupService::backupProject(std::string id, std::string target, platform::CancellationToken cancel,
                                                BackupProgress progress, BackupRecord record) {
  Task<std::optional<ProjectSummary>> reading = projects_.get(id);
  std::optional<ProjectSummary> project = co_await reading;
  if (!project) throw std::runtime_error("No project has the id " + id + ".");
  Task<LeftOutFiles> writing = writeArchive("project", {*project}, {"project/"}, {""}, std::move(target), cancel,
                                            std::move(progress), std::move(record));
  co_return co_await writing;
}

Task<LeftOutFiles> BackupService::backupLibrary(std::string target, platform::CancellationToken cancel,
                                                BackupProgress progress, BackupRecord record) {
  Task<std::vector<ProjectSummary>> listing = projects_.list();
  std::vector<ProjectSummary> projects = co_await listing;
  std::vector<std::string> prefixes;
  std::vector<std::string> titles;
  for (std::size_t i = 0; i < projects.size(); ++i) {
    // Folders are numbered from 0, so the third project goes under "projects/2/". Projects with
    // equal titles therefore stay apart in the archive; titles serve only to name the files left
    // out.
    prefixes.push_back("projects/" + std::to_string(i) + "/");
    titles.push_back(projects[i].title + "/");
  }
  Task<LeftOutFiles> writing = writeArchive("library", std::move(projects), std::move(prefixes), std::move(titles),
                                            std::move(target), cancel, std::move(progress), std::move(record));
  co_return co_await writing;
}

Task<std::vector<std::string>> BackupService::libraryIds() {
  Task<std::vector<ProjectSummary>> listing = projects_.list();
  std::vector<ProjectSummary> projects = co_await listing;
  std::vector<std::string> ids;
  for (const ProjectSummary& project : projects) ids.push_back(project.id);
  co_return ids;
}

// Marks all the given projects or none: if the second of three ids fails, the first gets its old
// time back before the error is rethrown. The result holds the earlier times, in the form
// unmarkSaved takes. Ids the repository does not know are skipped.
Task<BackupTimes> BackupService::markSaved(std::vector<std::string> ids) {
  BackupTimes replaced;
  std::exception_ptr failure;
  try {
    for (std::string& id : ids) {
      Task<std::optional<ProjectSummary>> reading = projects_.get(id);
      // Read before marking, since marking replaces the time that has to be returned.
      const std::optional<ProjectSummary> project = co_await reading;
      if (!project) continue;
      Task<void> marking = projects_.markBackedUp(id);
      co_await marking;
      // Added only once the marking has succeeded, so a failed id is not among those put back. The
      // id is moved from here, after its last use.
      replaced.emplace_back(std::move(id), project->lastBackupAt);
    }
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) {
    Task<void> unmarking = unmarkSaved(std::move(replaced));
    co_await unmarking;
    std::rethrow_exception(failure);
  }
  co_return replaced;
}

Task<void> BackupService::unmarkSaved(BackupTimes times) {
  // Each project has its own try block, so one that fails does not keep the others from getting
  // their times back.
  for (auto& [id, at] : times) {
    try {
      Task<void> putting = projects_.putBackLastBackup(id, at);
      co_await putting;
    } catch (const std::exception& error) {
      // The failure the author is told of comes first; this one is logged.
      std::clog << "The backup time of " << id << " could not be put back: " << error.what() << '\n';
    }
  }
}

// Backs up each project that is not already backed up into an archive of its own and returns the
// paths written. A folder that does not exist yields an empty list, not an error. One project's
// failure is logged and the next is tried; only cancelling ends the run early.
Task<std::vector<std::string>> BackupService::autoBackup(std::string folder, platform::CancellationToken cancel) {
  std::vector<std::string> written;
  if (!fs::is_directory(folder)) co_return written;
  Task<std::vector<ProjectSummary>> listing = projects_.list();
  std::vector<ProjectSummary> projects = co_await listing;
  for (const ProjectSummary& project : projects) {
    if (project.backedUp()) continue;
    cancel.throwIfCancelled();
    const std::string target = (fs::path(folder) / fileName(project.title)).string();
    std::exception_ptr failure;
    try {
      // writeArchive calls this after the archive is written and before it is placed, and undoes
      // the mark if placing fails.
      BackupRecord record = [this, id = project.id] { return markSaved({id}); };
      Task<LeftOutFiles> writing = writeArchive("project", {project}, {"project/"}, {""}, target, cancel, {}, record);
      const LeftOutFiles leftOut = co_await writing;
      for (const std::string& name : leftOut.notUtf8) {
        std::clog << "Automatic backup of " << project.title << " leaves out " << name
                  << ", as its name is not UTF-8.\n";
      }
      for (const std::string& name : leftOut.controlCharacters) {
        std::clog << "Automatic backup of " << project.title << " leaves out " << name
                  << ", as its name holds a control character.\n";
      }
      written.push_back(target);
    } catch (const platform::CancelledError&) {
      // Passed on before the general handler can treat it as one project's failure and go on to
      // the next.
      throw;
    } catch (const std::exception& error) {
      // Nobody is there to read it: the author has left the application.
      std::clog << "Automatic backup of " << project.title << " (" << project.id << ") failed: " << error.what()
                << '\n';
    }
  }
  co_return written;
}

Task<std::vector<ProjectSummary>> BackupService::restore(std::string archivePath, std::string fileName,
                                                         platform::CancellationToken cancel, BackupProgress progress) {
  Task<backup_archive::Extraction> extracting =
      worker_.run([archivePath, fileName, root = projects_.root(), cancel,
                   report = onLoop(std::move(progress))](const platform::CancellationToken& closing) {
        platform::CancellationSource both;
        auto fromCaller = cancel.onCancel([&both] { both.cancel(); });
        auto fromWorker = closing.onCancel([&both] { both.cancel(); });
        return backup_archive::extract(archivePath, fileName, root, backup_archive::Bounds{}, both.token(), report);
      });
  backup_archive::Extraction extraction = co_await extracting;
  // The caller can cancel after the worker has finished but before this resumes. The staged
  // folders have no other owner by then, so they are removed here. From this point on the token is
  // not looked at again.
  if (cancel.isCancelled()) {
    removeFolders(extraction.projects);
    throw platform::CancelledError();
  }

  std::vector<ProjectSummary> restored;
  for (std::size_t i = 0; i < extraction.projects.size(); ++i) {
    backup_archive::ExtractedProject& project = extraction.projects[i];
    std::string placed;
    try {
      Task<std::optional<ProjectSummary>> looking = projects_.get(project.meta.id);
      std::optional<ProjectSummary> known = co_await looking;
      // Taken before the title gets its suffix, so the folder is named after the archived title. A
      // known "Novel" becomes "Novel (restored)" in its metadata, while its folder is
      // "Novel.tavro" or, if that is taken, "Novel (2).tavro".
      const std::string archivedTitle = project.meta.title;
      if (known) {
        // A project this library knows (open, listed or deleted) is restored beside it, never over it.
        // The extraction recorded every file as the folder's own; the new project file joins that record.
        format::ProjectMeta copy = project.meta;
        // The copy needs an id of its own, as the archived one already belongs to a project in the
        // library.
        copy.id = format::newId(12);
        copy.title += " (restored)";
        copy.formatVersion = 1;
        auto folder = folderAt(project.folder);
        Task<void> writing = folder->writeMeta(copy);
        co_await writing;
      }
      placed = moveToFreeFolder(project.folder, projects_.root(), ProjectRepository::safeFolderName(archivedTitle));
      // The restored project is its backup's copy: backed up as it is entered.
      Task<ProjectSummary> registering = projects_.registerFolder(placed, true);
      ProjectSummary summary = co_await registering;
      restored.push_back(std::move(summary));
    } catch (...) {
      // An empty placed means the project is still in staging, where removeFolders deletes it
      // along with the later ones. Otherwise the moved folder is deleted here. Projects restored
      // in earlier rounds stay in the library.
      std::error_code ignored;
      if (!placed.empty()) fs::remove_all(placed, ignored);
      removeFolders(extraction.projects, i);
      throw;
    }
  }
  // Thrown only after the groups that did extract are placed and registered, so those remain
  // although the caller gets an exception instead of the list.
  if (!extraction.failure.empty()) throw BackupException(extraction.failure);
  co_return restored;
}

}  // namespace tavro::data
