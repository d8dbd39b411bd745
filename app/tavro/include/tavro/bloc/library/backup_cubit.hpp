#pragma once

#include <tavro/data/backup_service.hpp>
#include <tavro/data/project_summary.hpp>
#include <tavro/services/file_service.hpp>
#include <tavro_platform/async/cancellation.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

// Manual backups of one project or of every project, and the restore of a
// backup archive, with the file dialogs they need. Each outcome ends as a
// status and a sentence for the author.
namespace tavro::bloc {

enum class BackupStatus { idle, working, done, failed };

struct BackupState {
  BackupStatus status = BackupStatus::idle;
  std::optional<std::string> message;
  std::vector<data::ProjectSummary> restored;  // filled by a successful restore only
  // The share written or read so far, 0 to 1, while working.
  double progress = 0.0;

  bool operator==(const BackupState&) const = default;
};

class BackupCubit : public platform::Cubit<BackupState> {
 public:
  // flushEditor returns once the open document is saved or its save failed.
  BackupCubit(data::BackupService& backups, services::FileService& files,
              std::function<platform::Task<void>()> flushEditor);

  platform::Task<void> backupProject(std::string id, std::string title);
  platform::Task<void> backupLibrary();
  // The restored projects' rows; empty when nothing was restored.
  platform::Task<std::vector<data::ProjectSummary>> restore();
  // Stops the backup or restore under way; a stopped restore leaves nothing behind.
  void cancel();

 private:
  using Writer = std::function<platform::Task<data::LeftOutFiles>(std::string target, platform::CancellationToken,
                                                                  data::BackupProgress, data::BackupRecord)>;
  using Ids = std::function<platform::Task<std::vector<std::string>>()>;
  // title: what a failure names ("Night Train", "Tavro library").
  platform::Task<void> save(Writer write, std::string suggestedName, std::string title, Ids ids);
  // A fresh cancellation for the operation starting now.
  platform::CancellationToken startWorking();
  void finish(BackupStatus status, std::optional<std::string> message, std::vector<data::ProjectSummary> restored = {});
  data::BackupProgress reportProgress();

  data::BackupService& backups_;
  services::FileService& files_;
  std::function<platform::Task<void>()> flushEditor_;
  platform::CancellationSource cancel_;
};

// "Restored "Title"" or "Restored "One", "Two"".
std::string restoredMessage(const std::vector<data::ProjectSummary>& restored);
// Said once a restore has opened the project it restored: which project is
// open now and where it lies, and that the one open before, when another, is
// as it was.
std::string openedAfterRestoreMessage(const data::ProjectSummary& opened, const std::optional<std::string>& openBefore);

}  // namespace tavro::bloc
