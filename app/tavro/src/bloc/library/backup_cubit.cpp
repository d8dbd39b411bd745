/*
 * Runs backups of one project or the whole library, and restores from a zip, reporting status,
 * progress and a closing message through the state. Both backups go through save(), which flushes
 * the editor, asks for a target, and calls the writer it was given; they differ in that writer and
 * in the ids to mark as saved. A run begins with startWorking(), which provides the cancellation
 * token, and ends in finish(). Progress is accepted between those two points.
 */
#include "tavro/bloc/library/backup_cubit.hpp"

#include "tavro/bloc/library/library_texts.hpp"
#include "tavro/bloc/shared/failure_sentence.hpp"

#include <glib.h>

#include <filesystem>

namespace tavro::bloc {

using data::ProjectSummary;
using platform::Task;

namespace {

constexpr const char* kSaveFailed =
    "Couldn't open the save window. Your project is safe: try Back up again, or set up Automatic backup.";
constexpr const char* kWorkIsSafe = "Your work is safe: try Back up again, or set up Automatic backup.";

std::string baseName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

}  // namespace

std::string restoredMessage(const std::vector<ProjectSummary>& restored) {
  std::string message = "Restored ";
  // Titles are quoted and parted by commas: two projects give: Restored "Dawn", "Dusk".
  for (std::size_t i = 0; i < restored.size(); ++i) {
    if (i > 0) message += ", ";
    message += "\"" + restored[i].title + "\"";
  }
  return message;
}

std::string openedAfterRestoreMessage(const ProjectSummary& opened, const std::optional<std::string>& openBefore) {
  std::string message = "Now open: \"" + opened.title + "\", restored in " + opened.path + ".";
  // The second sentence reassures about the project that was open before. It is left out when
  // nothing was open or when both titles are the same.
  if (openBefore && *openBefore != opened.title) message += " \"" + *openBefore + "\" is as it was, in your projects.";
  return message;
}

BackupCubit::BackupCubit(data::BackupService& backups, services::FileService& files,
                         std::function<Task<void>()> flushEditor)
    : Cubit(BackupState{}), backups_(backups), files_(files), flushEditor_(std::move(flushEditor)) {}

platform::CancellationToken BackupCubit::startWorking() {
  // A fresh source for this run, so a cancel meant for an earlier one can't stop it. The emitted
  // state also wipes the previous message, restored list and progress.
  cancel_ = platform::CancellationSource();
  emit(BackupState{BackupStatus::working, std::nullopt, {}, 0.0});
  return cancel_.token();
}

void BackupCubit::finish(BackupStatus status, std::optional<std::string> message,
                         std::vector<ProjectSummary> restored) {
  emit(BackupState{status, std::move(message), std::move(restored), 0.0});
}

data::BackupProgress BackupCubit::reportProgress() {
  return [this](double done) {
    // A report that arrives after finish() is dropped, so it can't put progress back into a
    // finished state. While working, 0.4567 becomes 45 and then 0.45.
    if (state().status != BackupStatus::working) return;
    BackupState next = state();
    // Whole percents: finer steps only redraw the same bar.
    next.progress = static_cast<int>(done * 100.0) / 100.0;
    emit(std::move(next));
  };
}

void BackupCubit::cancel() { cancel_.cancel(); }

Task<void> BackupCubit::save(Writer write, std::string suggestedName, std::string title, Ids ids) {
  // The token is taken before the flush and the save window, so a cancel() during either one
  // already applies to the writer.
  platform::CancellationToken cancel = startWorking();
  if (flushEditor_) {
    Task<void> flushing = flushEditor_();
    co_await flushing;
  }
  std::optional<std::string> message;
  // Failed is the starting assumption; the paths that succeed or are stopped by the user replace
  // it.
  BackupStatus status = BackupStatus::failed;
  bool chosen = false;  // the save window gave its answer
  try {
    Task<std::optional<std::string>> choosing = files_.chooseSavePath(suggestedName);
    std::optional<std::string> target = co_await choosing;
    chosen = true;
    if (!target) {
      status = BackupStatus::idle;
      message = "Not backed up: the save was cancelled.";
    } else {
      // Handed to the writer to be called when it records the backup. The ids are asked for
      // inside, at that moment, and not when the save begins.
      data::BackupRecord record = [this, ids]() -> Task<data::BackupTimes> {
        Task<std::vector<std::string>> listing = ids();
        std::vector<std::string> saved = co_await listing;
        Task<data::BackupTimes> marking = backups_.markSaved(std::move(saved));
        co_return co_await marking;
      };
      Task<data::LeftOutFiles> writing = write(*target, cancel, reportProgress(), std::move(record));
      const data::LeftOutFiles leftOut = co_await writing;
      status = BackupStatus::done;
      message = "Backed up to " + *target;
      // A backup that had to leave files out still counts as done, but the message names the
      // omission.
      if (!leftOut.empty()) *message += ". " + leftOutOfBackupNotice(leftOut);
    }
  } catch (const platform::CancelledError&) {
    // A stop the author asked for returns to idle and isn't shown as a failure.
    status = BackupStatus::idle;
    message = "Not backed up: the backup was stopped.";
  } catch (const std::exception& error) {
    // Before an answer from the window, the window itself is what failed; after it, the writing
    // did. The two need different advice.
    if (chosen) {
      // What failed, as the author can act on it: a full disk, a folder gone.
      message = failureSentence("back up", title, std::current_exception()) + " " + kWorkIsSafe;
    } else {
      g_warning("backup failed: %s", error.what());
      message = kSaveFailed;
    }
  }
  finish(status, std::move(message));
}

Task<void> BackupCubit::backupProject(std::string id, std::string title) {
  Writer write = [this, id](std::string target, platform::CancellationToken cancel, data::BackupProgress progress,
                            data::BackupRecord record) {
    return backups_.backupProject(id, std::move(target), std::move(cancel), std::move(progress), std::move(record));
  };
  // The id is captured by value, because this runs later, from inside the backup.
  Ids ids = [id]() -> Task<std::vector<std::string>> { co_return std::vector<std::string>{id}; };
  Task<void> saving = save(std::move(write), backups_.fileName(title), title, std::move(ids));
  co_await saving;
}

Task<void> BackupCubit::backupLibrary() {
  Writer write = [this](std::string target, platform::CancellationToken cancel, data::BackupProgress progress,
                        data::BackupRecord record) {
    return backups_.backupLibrary(std::move(target), std::move(cancel), std::move(progress), std::move(record));
  };
  // Asked once the archive is written: the projects the library holds when
  // it is marked.
  Ids ids = [this] { return backups_.libraryIds(); };
  Task<void> saving = save(std::move(write), backups_.fileName("Tavro library"), "Tavro library", std::move(ids));
  co_await saving;
}

// Returns the restored projects, or an empty list when the picker was dismissed, the restore was
// stopped or something failed. The state tells these cases apart.
Task<std::vector<ProjectSummary>> BackupCubit::restore() {
  platform::CancellationToken cancel = startWorking();
  std::vector<ProjectSummary> restored;
  std::optional<std::string> message;
  BackupStatus status = BackupStatus::failed;
  try {
    Task<std::optional<std::string>> picking = files_.pickPath({"zip"});
    std::optional<std::string> path = co_await picking;
    if (!path) {
      // Dismissing the picker goes back to idle without a message, since nothing was begun.
      finish(BackupStatus::idle, std::nullopt);
      co_return restored;
    }
    Task<std::vector<ProjectSummary>> restoring = backups_.restore(*path, baseName(*path), cancel, reportProgress());
    restored = co_await restoring;
    status = BackupStatus::done;
    message = restoredMessage(restored);
  } catch (const data::BackupException& error) {
    message = error.message();
  } catch (const services::PickedFileFormatError& error) {
    // The error's source text is preferred, and its general what() fills in when that is empty.
    message = "Couldn't read this backup: " + (error.source().empty() ? std::string(error.what()) : error.source());
  } catch (const platform::CancelledError&) {
    status = BackupStatus::idle;
    message = "Nothing was restored: the restore was stopped.";
  } catch (const std::exception& error) {
    g_warning("restore failed: %s", error.what());
    message = "Couldn't open that file. Nothing was changed.";
  }
  // Keeps the returned list and the emitted state in step: projects are reported for a finished
  // restore alone.
  if (status != BackupStatus::done) restored.clear();
  finish(status, std::move(message), restored);
  co_return restored;
}

}  // namespace tavro::bloc
