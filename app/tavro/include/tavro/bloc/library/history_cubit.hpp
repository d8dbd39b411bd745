#pragma once

#include <tavro/bloc/shared/editor_document_port.hpp>
#include <tavro/data/project_session.hpp>
#include <tavro/editor/word_diff.hpp>
#include <tavro_format/snapshots.hpp>
#include <tavro_platform/state/cubit.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The snapshots of the open project, or of one document in it: listed,
// compared with the current files, restored, and the last restore undone.
namespace tavro::bloc {

struct HistoryEntry {
  format::SnapshotManifest snapshot;
  // Paths whose content differs from the next older snapshot (every path of the oldest).
  std::set<std::string> changed;

  bool operator==(const HistoryEntry& other) const {
    return snapshot.id == other.snapshot.id && changed == other.changed;
  }
};

struct HistoryState {
  bool loading = true;
  std::vector<HistoryEntry> entries;  // newest first
  std::optional<std::string> doc;     // none: the whole project
  // The document's file; none for the whole project, or when the id names
  // no file (such a history is empty and offers no restore).
  std::optional<std::string> docPath;
  std::int64_t storageBytes = 0;
  std::optional<std::string> compareId;
  std::vector<editor::DiffSegment> compare;  // current text to the snapshot's (document only)
  std::set<std::string> compareFiles;        // what restoring the compared snapshot changes
  std::optional<std::string> message;        // "Restored", "Restore undone"
  // Why the last restore or undo failed, for the sheet that asked for it.
  std::optional<std::string> failure;

  // The file path only follows from the rest.
  bool operator==(const HistoryState& other) const;
};

class HistoryCubit : public platform::Cubit<HistoryState> {
 public:
  HistoryCubit(data::ProjectSession& session, std::optional<std::string> doc, EditorDocumentPort& editor);

  // Each throws NoProjectOpen when no project is open.
  platform::Task<void> load();
  platform::Task<void> compare(std::string snapshotId);
  void closeCompare();
  // True when restored; a failure shows as the state's failure. While a
  // restore or its undo runs, another does nothing and answers false.
  platform::Task<bool> restore(std::string snapshotId);
  platform::Task<bool> undoRestore();
  bool canUndo() const { return undoSnapshotId_.has_value(); }
  // The document's file could not be found: nothing to list or restore.
  bool unresolvedDocument() const { return state().doc && !state().docPath; }

 private:
  platform::Task<std::optional<std::string>> docPath() const;
  // Saves the editor, restores, reloads the project and the open document;
  // the safety snapshot's id.
  platform::Task<std::string> restoreFiles(std::string snapshotId);
  platform::Task<void> reloadKeeping(std::optional<std::string> message);

  data::ProjectSession& session_;
  std::optional<std::string> doc_;
  EditorDocumentPort& editor_;
  std::optional<std::string> undoSnapshotId_;
  bool restoring_ = false;
};

// The plain text of a stored document: codex entries by their body, other
// files as documents; paragraphs joined with a blank line.
std::string historyPlainText(const std::string& path, const std::string& text);

}  // namespace tavro::bloc
