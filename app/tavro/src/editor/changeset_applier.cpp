/*
 * Applies the accepted items of a change set to a project's files and can undo that later. apply
 * stages the items, takes a snapshot and writes the files; finish then stores a row with the
 * snapshot's id and the hashes of the written files. canUndo compares those hashes with the files
 * as they are now, and undo restores the snapshot if they all match. The project's turn is held
 * from the check to the write or restore, and let go before the project is reloaded. A failed
 * write is rolled back and reported as ChangesetApplyException; ChangesetAftermathException means
 * that the rollback, or the work after the write, failed.
 */
#include "tavro/editor/changeset_applier.hpp"

#include "changeset_stage.hpp"

#include <tavro_format/errors.hpp>

#include <nlohmann/json.hpp>
#include <tavro_platform/async/loop_slices.hpp>
#include <tavro_platform/async/own_thread.hpp>
#include <tavro_platform/json/bounded_json.hpp>

#include <algorithm>

namespace tavro::editor {
namespace {

// Stored in the row's status and compared in appliedRow, so another spelling would make the rows
// already stored count as not applied.
constexpr const char* kApplied = "applied";

bool isPlan(const std::string& path) { return path.starts_with("plan/") || path.starts_with("codex/"); }

// An exception_ptr can be examined only by throwing it again, and it must not be null. Handlers
// are tried in order, so the one that knows the path stands before the general one.
std::string errorText(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const format::WriteVerificationException& failure) {
    return failure.path() + ": " + failure.reason();
  } catch (const std::exception& failure) {
    return failure.what();
  } catch (...) {
    return "unknown error";
  }
}

std::optional<std::string> failedPath(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const format::WriteVerificationException& failure) {
    return failure.path();
  } catch (...) {
    return std::nullopt;
  }
}

bool changedSinceRead(std::exception_ptr error) {
  try {
    std::rethrow_exception(error);
  } catch (const format::FileChangedSinceBaseException&) {
    return true;
  } catch (...) {
    return false;
  }
}

// The record stored with an applied change set: its items, the hash of every
// dirty path after applying (null for a deleted file), and the AI marks. The
// items are written one at a time: a tree of 150,000 of them took hundreds
// of megabytes for a text of a few dozen.
std::string recordOf(const Changeset& changeset, const std::vector<const ChangesetItem*>& accepted,
                     const std::vector<std::string>& dirty, const format::FileHashes& hashes,
                     const std::map<std::string, std::set<std::string>>& aiMarks) {
  // The opening bracket already counts as one character, so a size above 1 means an item has been
  // written and a comma is due.
  std::string items = "[";
  for (const ChangesetItem* item : accepted) {
    if (items.size() > 1) items += ',';
    items += item->toJson().dump();
  }
  items += ']';
  nlohmann::ordered_json record;  // the rest, after the items
  nlohmann::ordered_json after = nlohmann::ordered_json::object();
  for (const std::string& path : dirty) {
    auto hash = hashes.find(path);
    after[path] = hash == hashes.end() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(hash->second);
  }
  record["after"] = std::move(after);
  if (changeset.incomplete) record["incomplete"] = true;
  const Changeset& c = changeset;
  record["creditsEstimated"] = c.creditsEstimated ? nlohmann::ordered_json(*c.creditsEstimated) : nullptr;
  record["creditsUsed"] = c.creditsUsed ? nlohmann::ordered_json(*c.creditsUsed) : nullptr;
  nlohmann::ordered_json aiText = nlohmann::ordered_json::object();
  for (const auto& [docId, ids] : aiMarks) aiText[docId] = std::vector<std::string>(ids.begin(), ids.end());
  record["aiText"] = std::move(aiText);
  // Joins two pieces of JSON by dropping the opening brace of the second: items [1] and
  // {"after":{}} become {"items":[1],"after":{}}. The comma is right because record always has
  // members, "after" among them.
  return "{\"items\":" + items + "," + record.dump().substr(1);
}

// The "after" map of a stored record; nothing when the record is unreadable.
std::optional<std::map<std::string, std::optional<std::string>>> afterOf(const std::string& itemsJson) {
  const std::optional<nlohmann::json> record = platform::tryReadJson(itemsJson);
  if (!record || !record->is_object() || !record->contains("after") || !record->at("after").is_object())
    return std::nullopt;
  std::map<std::string, std::optional<std::string>> after;
  for (const auto& [path, hash] : record->at("after").items()) {
    if (hash.is_string()) {
      after[path] = hash.get<std::string>();
    } else if (hash.is_null()) {
      // An empty inner value means the file was deleted, while an empty result for the whole
      // function means the record can't be used.
      after[path] = std::nullopt;
    } else {
      // One odd entry rejects the whole record, so canUndo refuses instead of checking just some
      // of the paths.
      return std::nullopt;
    }
  }
  return after;
}

Task<std::optional<std::map<std::string, std::optional<std::string>>>> afterOfRecord(std::string itemsJson) {
  // A record of 150,000 items takes the main loop far longer than a frame to read.
  return platform::onThreadOfItsOwn("changeset-record", [json = std::move(itemsJson)] { return afterOf(json); });
}

}  // namespace

// The base class is initialised before the members, so the title and message are copied into the
// text before item and message are moved from.
ChangesetApplyException::ChangesetApplyException(ChangesetItem item, std::string message, std::exception_ptr cause)
    : std::runtime_error("Could not apply \"" + item.title + "\": " + message),
      item_(std::move(item)),
      message_(std::move(message)),
      cause_(std::move(cause)) {}

// recorded tells whether the row was stored: false after a failed rollback or a failure up to the
// insert, true when a later step failed.
ChangesetAftermathException::ChangesetAftermathException(AppliedChangeset applied, bool recorded,
                                                         const std::string& cause)
    : std::runtime_error("The changes were applied, but the application could not be finished: " + cause),
      applied_(std::move(applied)),
      recorded_(recorded),
      cause_(cause) {}

ChangesetApplier::ChangesetApplier(data::AppDatabase& database, ChangesetProjectPort& project)
    : database_(database), project_(project) {}

int ChangesetApplier::phase(const ChangesetItem& item) { return item.kind() == ChangeKind::labelStatus ? 2 : 0; }

// The sort is stable, so items of one phase keep their order: status A, text B, status C, text D
// becomes B, D, A, C.
std::vector<ChangesetItem> ChangesetApplier::applyOrder(std::vector<ChangesetItem> items) {
  std::stable_sort(items.begin(), items.end(), stagesEarlier);
  return items;
}

bool ChangesetApplier::stagesEarlier(const ChangesetItem& a, const ChangesetItem& b) { return phase(a) < phase(b); }

Task<AppliedChangeset> ChangesetApplier::apply(Changeset changeset, std::set<std::string> accepted) {
  return apply(std::make_shared<const Changeset>(std::move(changeset)),
               [ids = std::move(accepted)](const ChangesetItem& item) { return ids.contains(item.id); });
}

Task<AppliedChangeset> ChangesetApplier::apply(std::shared_ptr<const Changeset> changeset, Accepted accepted,
                                               OnStaged onStaged) {
  // Refuses a second call for a change set that is still being applied; the row check further down
  // refuses one that has finished.
  if (!applying_.insert(changeset->id).second) throw ChangesetAlreadyApplied();
  struct Applying {
    std::set<std::string>& ids;
    std::string id;
    // Runs on each way out, exceptions included, so a failed change set can be tried again. The
    // guard is made after the insert succeeded, so a refused call does not remove the running
    // call's id.
    ~Applying() { ids.erase(id); }
  } applying{applying_, changeset->id};
  // A replace over a long manuscript applies tens of thousands of items: each
  // is staged where it stands in the change set, which this call holds, and
  // the work is sliced so the window never waits on it for long.
  platform::LoopSlices slices;
  // These point into changeset->items; they stay valid because this coroutine holds the shared
  // pointer and the change set is const.
  std::vector<const ChangesetItem*> items;
  for (const ChangesetItem& item : changeset->items) {
    if (slices.spent()) co_await slices.next();
    if (accepted(item)) items.push_back(&item);
  }
  // Staging uses this sorted copy, while items keeps the change set's order for the record and for
  // the choice of an item to blame.
  std::vector<const ChangesetItem*> order = items;
  std::stable_sort(order.begin(), order.end(),
                   [](const ChangesetItem* a, const ChangesetItem* b) { return stagesEarlier(*a, *b); });
  Task<std::unique_ptr<ChangesetProjectPort::Turn>> waiting = project_.takeTurn();
  std::unique_ptr<ChangesetProjectPort::Turn> turn = co_await waiting;
  Task<std::optional<data::Changeset>> recorded = appliedRow(changeset->id);
  // Checked with the turn in hand, so an application that finished its row while this one waited
  // is seen. An undone row does not count.
  if (co_await recorded) throw ChangesetAlreadyApplied();
  format::ProjectFolder& folder = project_.folder();
  format::Structure structure = co_await folder.readStructure();
  // On the heap so that it can be handed to another thread at the end; the reference below is not
  // to be used after that move.
  auto held = std::make_unique<ChangesetStage>(folder, project_.meta(), std::move(structure));
  ChangesetStage& stage = *held;
  for (std::size_t staged = 0; staged < order.size(); ++staged) {
    if (slices.spent()) {
      // Reports only when a time slice runs out, so a short change set may report nothing, and the
      // full count is never reported.
      if (onStaged) onStaged(staged, order.size());
      co_await slices.next();
    }
    Task<void> staging = stage.stage(*order[staged]);
    co_await staging;
  }
  Task<void> carrying = stage.stageMarks();
  co_await carrying;

  const std::vector<std::string> dirty = stage.dirtyPaths();
  Task<format::SnapshotManifest> snapshotting =
      folder.snapshots().create(format::SnapshotReason::changeset, changeset->request);
  // Must come before stage.write, since the rollback and undo both take the old files from this
  // snapshot.
  format::SnapshotManifest snapshot = co_await snapshotting;

  std::exception_ptr writeError;
  try {
    co_await stage.write();
  } catch (...) {
    // A coroutine can't await inside a catch handler, so the error is kept and the rollback runs
    // after it. The restore below does the same.
    writeError = std::current_exception();
  }
  if (writeError) {
    // Starts from all the dirty paths, as the write may have stopped after any of them.
    std::set<std::string> restore(dirty.begin(), dirty.end());
    // A file changed since it was read was not written: it stays as it is.
    if (changedSinceRead(writeError) && stage.currentWritePath()) restore.erase(*stage.currentWritePath());
    std::exception_ptr restoreError;
    try {
      auto restoring = folder.restoreSnapshot(snapshot.id, restore);
      co_await restoring;
    } catch (...) {
      restoreError = std::current_exception();
    }
    turn.reset();
    // Some files may hold the new text now; only the history can help.
    if (restoreError) {
      throw ChangesetAftermathException(AppliedChangeset{changeset->id, dirty, static_cast<int>(items.size()), {}},
                                        false, errorText(restoreError));
    }
    if (restore.contains(kStructurePath)) co_await project_.reload();
    // The item to blame is found by path: the one the error names, else the one being written. If
    // that leads to no item, the first accepted one stands in, and an empty item if none was
    // accepted.
    const std::optional<std::string> path = failedPath(writeError) ? failedPath(writeError) : stage.currentWritePath();
    const ChangesetItem* blamed = path ? stage.itemFor(*path) : nullptr;
    if (!blamed && !items.empty()) blamed = items.front();
    throw ChangesetApplyException(blamed ? *blamed : ChangesetItem{},
                                  "a file could not be written (" + errorText(writeError) + ")");
  }

  // Reloading the project and marking it changed take turns of their own.
  turn.reset();
  // What is still needed from the stage is read here, before it is moved away and freed.
  AppliedChangeset applied{changeset->id, dirty, static_cast<int>(items.size()), stage.aiMarks()};
  std::erase_if(applied.aiMarks, [](const auto& entry) { return entry.second.empty(); });
  const bool structureChanged = stage.structureChanged();
  // The staged documents are freed on a thread of their own: a long one's paragraphs take a while.
  auto freeing = platform::onThreadOfItsOwn("changeset-stage", [held = std::move(held)]() mutable { held.reset(); });
  co_await freeing;
  auto finishing = finish(changeset, std::move(items), snapshot.id, applied, structureChanged);
  co_await finishing;
  co_return applied;
}

// Records the application and tells the rest of the application. The files
// are written by now, so a failure here cannot take them back.
Task<void> ChangesetApplier::finish(std::shared_ptr<const Changeset> changeset,
                                    std::vector<const ChangesetItem*> accepted, std::string snapshotId,
                                    AppliedChangeset applied, bool structureDirty) {
  // Turns true once the row is stored, so a failing reload or notification after that is reported
  // as recorded.
  bool recorded = false;
  std::exception_ptr failure;
  try {
    // The record holds the hashes of the paths the change set wrote, so
    // only those are hashed.
    auto hashing = project_.folder().snapshots().currentHashes(applied.paths);
    format::FileHashes hashes = co_await hashing;
    // The items stay where they are: the change set lives until the record is made.
    auto recording = platform::onThreadOfItsOwn(
        "changeset-record",
        [changeset, accepted = std::move(accepted), paths = applied.paths, hashes = std::move(hashes),
         marks = applied.aiMarks] { return recordOf(*changeset, accepted, paths, hashes, marks); });
    std::string record = co_await recording;
    data::ChangesetsCompanion row = data::ChangesetsCompanion::insert(
        changeset->id, project_.projectId(), std::string(sourceName(changeset->source)), changeset->request,
        changeset->scope, kApplied, std::move(record), project_.now());
    // appliedRow passes over a row without a snapshot id, so without this the change set could not
    // be undone and would not count as applied.
    row.snapshotId = std::optional<std::string>(snapshotId);
    Task<void> stored = database_.changesets().insertOrUpdate(std::move(row));
    co_await stored;
    recorded = true;
    if (structureDirty) co_await project_.reload();
    if (std::any_of(applied.paths.begin(), applied.paths.end(), isPlan)) project_.planChanged();
    co_await project_.markChanged();
    project_.changesetApplied(changeset->request);
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure) throw ChangesetAftermathException(std::move(applied), recorded, errorText(failure));
}

// Finds the row only if it can serve as an applied one: status applied, a snapshot id present, and
// the project the current one.
Task<std::optional<data::Changeset>> ChangesetApplier::appliedRow(std::string id) {
  data::Query query;
  query.where.push_back(data::equals("id", id));
  Task<std::optional<data::Changeset>> pending = database_.changesets().selectSingle(std::move(query));
  std::optional<data::Changeset> row = co_await pending;
  if (!row || row->status != kApplied || !row->snapshotId || row->projectId != project_.projectId()) {
    co_return std::nullopt;
  }
  co_return row;
}

// True only when each recorded path is as the change set left it. With {"a": "h1", "b": null}
// recorded, a must still hash to h1 and b must still be absent. It takes no turn itself, so undo
// can call it while holding one.
Task<bool> ChangesetApplier::canUndo(std::string id) {
  format::ProjectFolder& folder = project_.folder();
  auto reading = appliedRow(id);
  std::optional<data::Changeset> row = co_await reading;
  if (!row) co_return false;
  auto recordReading = afterOfRecord(std::move(row->itemsJson));
  const auto after = co_await recordReading;
  if (!after) co_return false;
  std::vector<std::string> paths;
  for (const auto& [path, hash] : *after) paths.push_back(path);
  auto hashing = folder.snapshots().currentHashes(std::move(paths));
  const format::FileHashes current = co_await hashing;
  for (const auto& [path, hash] : *after) {
    auto now = current.find(path);
    const std::optional<std::string> currentHash =
        now == current.end() ? std::nullopt : std::optional<std::string>(now->second);
    if (currentHash != hash) co_return false;
  }
  co_return true;
}

Task<bool> ChangesetApplier::undo(std::string id) {
  // Nothing may change the files between the check and the restore.
  Task<std::unique_ptr<ChangesetProjectPort::Turn>> waiting = project_.takeTurn();
  std::unique_ptr<ChangesetProjectPort::Turn> turn = co_await waiting;
  auto checking = canUndo(id);
  const bool possible = co_await checking;
  if (!possible) co_return false;
  // canUndo returns just a yes or no, so the row and its record are read again under the same
  // turn.
  auto reading = appliedRow(id);
  std::optional<data::Changeset> row = co_await reading;
  if (!row) co_return false;
  auto recordReading = afterOfRecord(std::move(row->itemsJson));
  const auto after = co_await recordReading;
  std::set<std::string> paths;
  // Paths with a null hash are included, so the restore also covers files the change set deleted.
  for (const auto& [path, hash] : after.value()) paths.insert(path);
  auto restoring = project_.folder().restoreSnapshot(*row->snapshotId, paths);
  co_await restoring;
  data::ChangesetsCompanion change;
  // Changed only after the restore, so a restore that throws leaves the row applied. From here on
  // appliedRow no longer finds it: a second undo returns false, and apply accepts the change set
  // again.
  change.status = std::string("undone");
  std::vector<data::Condition> where = {data::equals("id", id)};
  Task<std::int64_t> updated = database_.changesets().update(std::move(change), std::move(where));
  co_await updated;
  turn.reset();
  if (paths.contains(kStructurePath)) co_await project_.reload();
  // Sent whatever the paths are, unlike in finish, which looks for a plan or codex path first.
  project_.planChanged();
  project_.changesetUndone();
  co_return true;
}

}  // namespace tavro::editor
