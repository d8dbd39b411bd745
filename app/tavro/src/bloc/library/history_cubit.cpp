/*
 * Lists the snapshots of a project or of one document, compares one with the present, and restores
 * it with one undo. load() resolves the document to a file path and keeps it in the state, where
 * compare() and restoreFiles() use it to choose between one file and the whole project. restore()
 * and undoRestore() share restoreFiles(), which returns the id of a safety snapshot taken by the
 * restore; that id is what an undo goes back to. The restoring_ flag keeps the two from
 * overlapping, and both reload the list after success.
 */
#include "tavro/bloc/library/history_cubit.hpp"

#include "tavro/bloc/shared/failure_sentence.hpp"

#include <tavro/editor/mark_carry.hpp>
#include <tavro_format/codex_entry.hpp>
#include <tavro_format/errors.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <glib.h>

namespace tavro::bloc {

using format::FileHashes;
using format::SnapshotManifest;
using platform::Task;

bool HistoryState::operator==(const HistoryState& other) const {
  return loading == other.loading && entries == other.entries && doc == other.doc &&
         storageBytes == other.storageBytes && compareId == other.compareId && compare == other.compare &&
         compareFiles == other.compareFiles && message == other.message && failure == other.failure;
}

std::string historyPlainText(const std::string& path, const std::string& text) {
  // Codex files are decoded as entries, of which the body alone is used; other paths are decoded
  // as document text. Paragraphs are joined by an empty line. Text that doesn't decode throws,
  // which compare() turns into a sentence.
  const format::DocumentText document = path.starts_with("codex/") ? format::CodexEntry::decode(text, path).body
                                                                   : format::ProjectFolder::decodeText(path, text);
  std::string plain;
  for (std::size_t i = 0; i < document.paragraphs().size(); ++i) {
    if (i > 0) plain += "\n\n";
    plain += platform::toUtf8(document.paragraphs()[i].plainText());
  }
  return plain;
}

namespace {

// Write holds the open document's newest text in no file or journal: a
// restore would not show, and that text's next save would write over it.
struct TextOnlyInWrite {};
constexpr const char* kTextOnlyInWrite =
    "the newest text in Write is in no file or journal yet, and this would lose it. Nothing was changed; once Write "
    "has saved it, try again.";

// Marks a restore or its undo as running for as long as it runs, however it ends.
struct Running {
  explicit Running(bool& flag) : running(flag) { running = true; }
  ~Running() { running = false; }
  // A copy would clear the flag when it was destroyed, while the restore was still running.
  Running(const Running&) = delete;
  Running& operator=(const Running&) = delete;
  bool& running;
};

std::set<std::string> changedBetween(const FileHashes& older, const FileHashes& newer) {
  const std::vector<std::string> paths = format::SnapshotStore::changedPaths(older, newer);
  return std::set<std::string>(paths.begin(), paths.end());
}

// The document's text, or none when its file is gone or does not read.
Task<std::optional<format::DocumentText>> readableText(format::ProjectFolder& folder, std::string path) {
  try {
    Task<format::DocumentText> reading = folder.readText(std::move(path));
    co_return co_await reading;
  } catch (const format::FormatException&) {
    // Format failures alone count as unreadable; other exceptions go on to the caller.
    co_return std::nullopt;
  }
}

}  // namespace

// The base class is initialised before the members, so the lambda reads doc before it is moved
// into doc_.
HistoryCubit::HistoryCubit(data::ProjectSession& session, std::optional<std::string> doc, EditorDocumentPort& editor)
    : Cubit([&doc] {
        HistoryState initial;
        initial.doc = doc;
        return initial;
      }()),
      session_(session),
      doc_(std::move(doc)),
      editor_(editor) {}

// Maps a document id to its file: "note:abc" becomes "plan/notes/abc.md", a "codex:" id is looked
// up as an entry, and any other id is sought in the open project's binder. No document, no open
// project or an unknown id gives no path.
Task<std::optional<std::string>> HistoryCubit::docPath() const {
  if (!doc_) co_return std::nullopt;
  if (doc_->starts_with("note:")) co_return "plan/notes/" + doc_->substr(5) + ".md";
  if (doc_->starts_with("codex:")) {
    // An entry deleted since has its history under the name it was given,
    // and so has one too large to open, whose history may hold a version
    // that opens.
    const std::string id = doc_->substr(6);
    // The shared pointer keeps the folder alive across the wait, even if the session moves to
    // another project.
    const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
    Task<std::optional<format::CodexEntry>> reading = folder->readCodexEntry(id);
    std::optional<format::CodexEntry> entry;
    try {
      entry = co_await reading;
    } catch (const format::DocumentTooLargeException&) {
    }
    co_return entry ? entry->file : format::ProjectFolder::codexPath(id);
  }
  const auto& open = session_.current();
  if (!open) co_return std::nullopt;
  const format::BinderNode* node = open->structure.find(*doc_);
  if (!node) co_return std::nullopt;
  co_return node->file;
}

Task<void> HistoryCubit::load() {
  // The editor's text is flushed first, before the snapshots are listed and the storage measured.
  Task<void> flushing = editor_.flush();
  co_await flushing;
  const std::shared_ptr<format::ProjectFolder> folder = session_.heldFolder();
  format::SnapshotStore& store = folder->snapshots();
  Task<std::vector<SnapshotManifest>> listing = store.list();
  std::vector<SnapshotManifest> snapshots = co_await listing;
  Task<std::optional<std::string>> locating = docPath();
  const std::optional<std::string> path = co_await locating;

  std::vector<HistoryEntry> entries;
  // A document id that names no file lists nothing rather than the whole project.
  if (!doc_ || path) {
    // An empty set of hashes for the oldest snapshot to be compared with. It is static so that
    // baseline can refer to it without copying a map.
    static const FileHashes kNone;
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
      // The list is read as newest first, so the next element is the older neighbour.
      const FileHashes& baseline = i + 1 < snapshots.size() ? snapshots[i + 1].files : kNone;
      if (path) {
        auto held = snapshots[i].files.find(*path);
        // A snapshot without the document has nothing to show or restore for it.
        if (held == snapshots[i].files.end()) continue;
        auto before = baseline.find(*path);
        const bool oldest = i + 1 == snapshots.size();
        // Skips snapshots in which the document is the same as in the older one. With hashes h2,
        // h1, h1 from newest to oldest, the first is listed for its change, the second is skipped,
        // and the third is listed as the oldest.
        if (!oldest && before != baseline.end() && before->second == held->second) continue;
      }
      // The changed paths cover the whole project, even when the list is for one document.
      entries.push_back(HistoryEntry{snapshots[i], changedBetween(baseline, snapshots[i].files)});
    }
  }
  Task<std::int64_t> sizing = store.storageBytes();
  const std::int64_t bytes = co_await sizing;

  HistoryState next;
  next.loading = false;
  next.entries = std::move(entries);
  next.doc = doc_;
  next.docPath = path;
  next.storageBytes = bytes;
  // A fresh list carries no comparison, no message and no failure.
  emit(std::move(next));
}

// For a whole project it lists the files that differ; for one document it also gives a word by
// word comparison. A snapshot that no longer exists leaves the state untouched.
Task<void> HistoryCubit::compare(std::string snapshotId) {
  const std::shared_ptr<format::ProjectFolder> held = session_.heldFolder();
  format::ProjectFolder& folder = *held;
  if (unresolvedDocument()) co_return;
  Task<std::optional<SnapshotManifest>> reading = folder.snapshots().get(snapshotId);
  std::optional<SnapshotManifest> snapshot = co_await reading;
  if (!snapshot) co_return;
  HistoryState next = state();
  next.compareId = snapshotId;
  const std::optional<std::string> path = state().docPath;
  if (!path) {
    Task<FileHashes> hashing = folder.snapshots().currentHashes();
    const FileHashes current = co_await hashing;
    next.compare.clear();
    // Compared with the files as they are now, not with the neighbouring snapshot as in load().
    next.compareFiles = changedBetween(current, snapshot->files);
  } else {
    next.compareFiles = {*path};
    // What stands in the document's place may not read (a folder, a link, a
    // pipe): the sheet then says so in a sentence.
    std::exception_ptr unread;
    try {
      Task<std::optional<format::Bytes>> stored = folder.snapshots().fileAt(*snapshot, *path);
      std::optional<format::Bytes> then = co_await stored;
      Task<std::optional<std::string>> readingNow = folder.readRaw(*path);
      std::optional<std::string> now = co_await readingNow;
      // A file missing on either side counts as empty text, so the comparison shows the whole text
      // as added or removed.
      const std::string thenText = then ? historyPlainText(*path, std::string(then->begin(), then->end())) : "";
      const std::string nowText = now ? historyPlainText(*path, *now) : "";
      // The present text comes first, so the differences read as what a restore would change.
      next.compare = editor::diffWords(nowText, thenText);
    } catch (const std::exception&) {
      unread = std::current_exception();
    }
    if (unread) {
      // The document id can be dereferenced here because load() sets docPath only when there is a
      // document. Notes and codex entries that the binder doesn't hold are named by their path.
      const format::BinderNode* node = session_.current() ? session_.current()->structure.find(*state().doc) : nullptr;
      next.compare.clear();
      next.failure = failureSentence("compare", node ? node->title : *path, unread);
    }
  }
  emit(std::move(next));
}

void HistoryCubit::closeCompare() {
  HistoryState next = state();
  next.compareId.reset();
  next.compare.clear();
  next.compareFiles.clear();
  next.failure.reset();
  emit(std::move(next));
}

// Does the work of both restore and undo, and returns the id of the safety snapshot. Failures are
// thrown, and the callers word them for the author.
Task<std::string> HistoryCubit::restoreFiles(std::string snapshotId) {
  // Takes the turn for the one document or, without one, for all of them, matching what the
  // restore will write.
  WriterTurn turn(editor_, state().doc ? DocumentSet({*state().doc}) : DocumentSet::everyDocument());
  Task<void> taking = turn.take();
  co_await taking;
  const std::optional<std::string> open = editor_.openDocId();
  // Checked after the turn is taken. A project restore is refused whenever such text exists, a
  // document restore only if that document is the open one.
  if (editor_.holdsTextOnlyHere() && (!state().doc || open == state().doc)) throw TextOnlyInWrite{};
  // The restore ends in the project it began in, whose folder it holds;
  // only that project, still open, is read again.
  const std::shared_ptr<format::ProjectFolder> held = session_.heldFolder();
  format::ProjectFolder& folder = *held;
  // Left empty, it stands for the whole project; with a document path, the other files are left
  // alone.
  std::optional<std::set<std::string>> paths;
  if (state().docPath) paths = std::set<std::string>{*state().docPath};
  // A whole project's marks come back with its texts; a document's move
  // from its text now to the text restored.
  const std::optional<std::string> carried =
      state().doc && state().docPath && !state().docPath->starts_with("codex/") ? state().docPath : std::nullopt;
  // Read before the restore, which replaces this text on disk. Without it there is nothing to move
  // the marks from.
  std::optional<format::DocumentText> before;
  if (carried) {
    Task<std::optional<format::DocumentText>> reading = readableText(folder, *carried);
    before = co_await reading;
  }
  Task<SnapshotManifest> restoring = folder.restoreSnapshot(std::move(snapshotId), std::move(paths));
  const SnapshotManifest safety = co_await restoring;
  if (before) {
    Task<std::optional<format::DocumentText>> reading = readableText(folder, *carried);
    std::optional<format::DocumentText> after = co_await reading;
    // If the restored text can't be read, the marks are left as they are and the restore still
    // counts.
    if (after) {
      std::vector<editor::TextChange> changes;
      changes.push_back({*state().doc, std::move(*before), std::move(*after)});
      Task<void> carrying = editor::carryMarks(folder, std::move(changes));
      co_await carrying;
    }
  }
  // Another project may have been opened during the waits. The restore is complete all the same,
  // so the id is returned, but the session isn't reloaded.
  if (!session_.stillOpen(held)) co_return safety.id;
  Task<void> reloading = session_.reload();
  co_await reloading;
  // Given back after the reload, when the session has read the restored files.
  turn.giveBack(turn.documents());
  co_return safety.id;
}

Task<void> HistoryCubit::reloadKeeping(std::optional<std::string> message) {
  // load() emits a state without a message, so the message has to be set afterwards or it would be
  // lost.
  co_await load();
  HistoryState next = state();
  next.message = std::move(message);
  emit(std::move(next));
}

// Returns true once the files are restored and the list is reloaded. A call while another restore
// or undo runs returns false and changes nothing.
Task<bool> HistoryCubit::restore(std::string snapshotId) {
  if (unresolvedDocument() || restoring_) co_return false;
  const Running running(restoring_);
  std::string failure;
  try {
    Task<std::string> restoring = restoreFiles(snapshotId);
    // Assigned on success alone, so a failed restore leaves an earlier undo available.
    undoSnapshotId_ = co_await restoring;
  } catch (const TextOnlyInWrite&) {
    failure = "Couldn't restore this snapshot: " + std::string(kTextOnlyInWrite);
  } catch (const std::runtime_error&) {
    g_warning("Restoring snapshot %s failed", snapshotId.c_str());
    failure = "Couldn't restore this snapshot: " + failureReason(std::current_exception()) + ".";
  }
  if (!failure.empty()) {
    HistoryState next = state();
    next.failure = std::move(failure);
    emit(std::move(next));
    co_return false;
  }
  Task<void> reloading = reloadKeeping("Restored");
  co_await reloading;
  co_return true;
}

// Restores the safety snapshot of the last restore, for the same document or project. After
// success no id is left, so a further undo returns false until another restore succeeds.
Task<bool> HistoryCubit::undoRestore() {
  if (!undoSnapshotId_ || restoring_) co_return false;
  const Running running(restoring_);
  // Taken at once, so a second undo does nothing.
  const std::string id = *std::exchange(undoSnapshotId_, std::nullopt);
  std::string failure;
  try {
    Task<std::string> restoring = restoreFiles(id);
    co_await restoring;  // no redo: the new safety snapshot is not kept
  } catch (const TextOnlyInWrite&) {
    failure = "Couldn't undo the restore: " + std::string(kTextOnlyInWrite);
  } catch (const std::runtime_error&) {
    g_warning("Undoing the restore to %s failed", id.c_str());
    failure = "Couldn't undo the restore: " + failureReason(std::current_exception()) + ".";
  }
  if (!failure.empty()) {
    undoSnapshotId_ = id;  // the author may try again
    HistoryState next = state();
    next.failure = std::move(failure);
    emit(std::move(next));
    co_return false;
  }
  Task<void> reloading = reloadKeeping("Restore undone");
  co_await reloading;
  co_return true;
}

}  // namespace tavro::bloc
