#pragma once

#include "tavro/data/app_database.hpp"
#include "tavro/editor/changeset_model.hpp"

#include <tavro_format/project_folder.hpp>
#include <tavro_platform/async/task.hpp>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

// Applies the accepted items of a change set to the open project as one
// transaction, records it, and undoes it while the files it touched are
// unchanged.
namespace tavro::editor {

using platform::Task;

// What the applier needs of the open project: the project session and the
// project library seen from one place.
class ChangesetProjectPort {
 public:
  virtual ~ChangesetProjectPort() = default;
  // Each of these throws the session's "No project open" error when no
  // project is open.
  virtual format::ProjectFolder& folder() = 0;
  virtual std::string projectId() = 0;
  virtual format::ProjectMeta meta() = 0;
  // Re-reads the project file and the binder after they changed on disk.
  virtual Task<void> reload() = 0;
  virtual void planChanged() = 0;
  // Told the applied change set's request text.
  virtual void changesetApplied(std::string requestText) = 0;
  // Told once an applied change set is undone.
  virtual void changesetUndone() = 0;
  // Marks the open project changed in the library.
  virtual Task<void> markChanged() = 0;
  virtual data::DbTime now() = 0;

  // Held while a change set's files are read and written, so that no other
  // change of the project (a mind-map edit, a binder change) lands between
  // the reading and the writing and is overwritten.
  class Turn {
   public:
    virtual ~Turn() = default;
  };
  virtual Task<std::unique_ptr<Turn>> takeTurn() = 0;
};

// An item that does not fit the project, or a file that could not be
// written; the project is as it was.
class ChangesetApplyException : public std::runtime_error {
 public:
  ChangesetApplyException(ChangesetItem item, std::string message, std::exception_ptr cause = nullptr);
  const ChangesetItem& item() const { return item_; }
  // For the author, lower case without a final stop: "the paragraph is gone".
  const std::string& message() const { return message_; }
  // What a file's read threw, when that made the item fail: its message is
  // the system's text, which the review puts in the author's words.
  std::exception_ptr cause() const { return cause_; }

 private:
  ChangesetItem item_;
  std::string message_;
  std::exception_ptr cause_;
};

// The change set is applied already, or being applied: a change set is
// applied once, however often it is asked for.
class ChangesetAlreadyApplied : public std::runtime_error {
 public:
  ChangesetAlreadyApplied() : std::runtime_error("These changes are applied already") {}
};

struct AppliedChangeset {
  std::string id;
  std::vector<std::string> paths;  // changed or deleted, without repeats
  int count = 0;                   // accepted items applied
  // Document (or codex entry) id to the paragraphs that AI-written items
  // made; only non-empty sets.
  std::map<std::string, std::set<std::string>> aiMarks;

  bool operator==(const AppliedChangeset&) const = default;
};

// The files were written, but the application could not be finished after
// that (the record or a follow-up failed). The files stay written; when
// `recorded` is false it can only be undone from the project's history.
class ChangesetAftermathException : public std::runtime_error {
 public:
  ChangesetAftermathException(AppliedChangeset applied, bool recorded, const std::string& cause);
  const AppliedChangeset& applied() const { return applied_; }
  bool recorded() const { return recorded_; }
  const std::string& cause() const { return cause_; }

 private:
  AppliedChangeset applied_;
  bool recorded_;
  std::string cause_;
};

class ChangesetApplier {
 public:
  ChangesetApplier(data::AppDatabase& database, ChangesetProjectPort& project);

  // Applies the items whose ids are in accepted, after a snapshot; on any
  // failure before the files are all written the project is left unchanged.
  // A change set recorded as applied, or being applied, is refused by its id
  // (ChangesetAlreadyApplied) with nothing written.
  Task<AppliedChangeset> apply(Changeset changeset, std::set<std::string> accepted);
  // How many of the accepted items have staged, of how many; told between
  // the slices of the loop the staging runs in.
  using OnStaged = std::function<void(std::size_t staged, std::size_t accepted)>;
  // Whether an item is accepted.
  using Accepted = std::function<bool(const ChangesetItem& item)>;
  // The same for a change set the caller keeps: its items are not copied,
  // nor their ids gathered.
  Task<AppliedChangeset> apply(std::shared_ptr<const Changeset> changeset, Accepted accepted, OnStaged onStaged = {});
  // Whether the applied change set may be undone: it is recorded as applied
  // for the open project and none of its files changed since.
  Task<bool> canUndo(std::string id);
  // Puts the touched files back from the snapshot taken before applying;
  // false, touching nothing, when canUndo is false.
  Task<bool> undo(std::string id);

  // The items in staging order: content before binder changes, each group in
  // the given order.
  static std::vector<ChangesetItem> applyOrder(std::vector<ChangesetItem> items);
  static int phase(const ChangesetItem& item);
  static bool stagesEarlier(const ChangesetItem& a, const ChangesetItem& b);

 private:
  Task<void> finish(std::shared_ptr<const Changeset> changeset, std::vector<const ChangesetItem*> accepted,
                    std::string snapshotId, AppliedChangeset applied, bool structureDirty);
  Task<std::optional<data::Changeset>> appliedRow(std::string id);

  data::AppDatabase& database_;
  ChangesetProjectPort& project_;
  // The ids of the change sets being applied, until they are recorded.
  std::set<std::string> applying_;
};

}  // namespace tavro::editor
