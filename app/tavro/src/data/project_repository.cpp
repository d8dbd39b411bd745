/*
 * Keeps the library's database rows and the project folders on disk in step. A row holds the
 * folder's path and times, while the id, title and type also stand in the folder's own meta.
 * Projects enter by being built in a hidden folder, by registering a folder that exists or by
 * copying one, and each way ends by reading the new row back. Later changes fill a companion with
 * just the fields to write and pass it to update. Since disk and database cannot change in one
 * step, the order of the two decides what a failure leaves behind.
 */
#include "tavro/data/project_repository.hpp"

#include <tavro_format/folder_lock.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/project_folder.hpp>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <stdexcept>
#include <system_error>

// Every Task is bound to a named local before co_await: g++ 12 mishandles
// temporaries that live across a suspension.
namespace tavro::data {

namespace fs = std::filesystem;

namespace {

std::unique_ptr<format::ProjectFolder> folderAt(const std::string& path) {
  return std::make_unique<format::ProjectFolder>(std::make_shared<format::LocalFsBackend>(path));
}

Query byId(const std::string& id) { return Query{{equals("id", id)}, std::nullopt, std::nullopt}; }

std::vector<ProjectSummary> summaries(const std::vector<Project>& rows) {
  std::vector<ProjectSummary> result;
  for (const Project& row : rows) result.push_back(ProjectSummary::fromRow(row));
  return result;
}

// A project being made: a temporary folder in the root while it is built,
// and a mark inside it until its row is in the library. The creator holds
// the folder's lock throughout, so a start that finds the lock free knows
// the creator died.
constexpr std::string_view kBuildingPrefix = ".creating-";
// Lies under .tavro/, which duplicate leaves out, so a copy does not inherit the mark.
constexpr const char* kCreatingMark = ".tavro/local/creating";

// The prefix catches a creation that stopped before its folder was moved into place, the mark one
// that stopped after. Only a regular file counts as the mark; a link or a failed lookup does not.
bool isUnfinishedCreation(const fs::path& folder) {
  const std::string name = folder.filename().string();
  if (name.starts_with(kBuildingPrefix)) return true;
  std::error_code error;
  return name.ends_with(".tavro") && fs::is_regular_file(fs::symlink_status(folder / kCreatingMark, error));
}

// Moves the whole folder to target in one step, never over another folder.
void renameIntoPlace(const fs::path& from, const fs::path& target) {
  // uniqueFolder only looked for a free name, and another process may have taken it since.
  // RENAME_NOREPLACE makes the call fail in that case, where a plain rename would replace an empty
  // folder.
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    throw std::system_error(errno, std::generic_category(), "Cannot move the new project to " + target.string());
  }
  // Syncing the parent folder makes the new name last through a power loss. If it cannot be opened
  // that is no error, because the move itself has already happened.
  const int root = ::open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (root >= 0) {
    ::fsync(root);
    ::close(root);
  }
}

// Resolves links and dots before comparing, so two spellings of one folder count as the same.
// Parts of the path that do not exist are accepted.
bool sameFolder(const std::string& a, const std::string& b) {
  std::error_code error;
  return fs::weakly_canonical(a, error) == fs::weakly_canonical(b, error);
}

}  // namespace

ProjectRepository::ProjectRepository(AppDatabase& database, std::string root, platform::Clock& clock)
    : database_(database), root_(std::move(root)), clock_(clock) {}

DbTime ProjectRepository::now() const { return toDbTime(clock_.wallNow()); }

// ---- Reading ------------------------------------------------------------------

Task<std::optional<ProjectSummary>> ProjectRepository::get(std::string id) {
  // Deleted projects are found too. registerFolder and restoreDeleted need that, as they bring
  // such rows back.
  Task<std::optional<Project>> pending = database_.projects().selectSingle(byId(id));
  std::optional<Project> row = co_await pending;
  if (!row) co_return std::nullopt;
  co_return ProjectSummary::fromRow(*row);
}

// Turns a missing row into an exception. Methods that have just written a row also use it to
// return what the database now holds.
Task<ProjectSummary> ProjectRepository::require(std::string id) {
  Task<std::optional<ProjectSummary>> pending = get(id);
  std::optional<ProjectSummary> summary = co_await pending;
  if (!summary) throw std::runtime_error("The project " + id + " is not in the library.");
  co_return std::move(*summary);
}

Task<std::vector<ProjectSummary>> ProjectRepository::list() {
  Query query{{isNull("deleted_at")}, OrderBy{"last_opened_at", true}, std::nullopt};
  Task<std::vector<Project>> pending = database_.projects().select(query);
  co_return summaries(co_await pending);
}

// Takes the front of list, so it depends on that method's order and, like it, leaves deleted
// projects out.
Task<std::optional<ProjectSummary>> ProjectRepository::lastOpened() {
  Task<std::vector<ProjectSummary>> pending = list();
  std::vector<ProjectSummary> all = co_await pending;
  if (all.empty()) co_return std::nullopt;
  co_return std::move(all.front());
}

Task<std::vector<ProjectSummary>> ProjectRepository::listDeleted() {
  Query query{{isNotNull("deleted_at")}, OrderBy{"deleted_at", true}, std::nullopt};
  Task<std::vector<Project>> pending = database_.projects().select(query);
  co_return summaries(co_await pending);
}

// ---- Folders ------------------------------------------------------------------

namespace {

// "<name>.tavro" first, then "<name> (2).tavro", "<name> (3).tavro", ...
fs::path numberedFolder(const std::string& root, const std::string& name, int counter) {
  if (counter == 1) return fs::path(root) / (name + ".tavro");
  return fs::path(root) / (name + " (" + std::to_string(counter) + ").tavro");
}

}  // namespace

// Only looks and makes nothing, so the name is free just at the moment of the check.
std::string ProjectRepository::uniqueFolder(std::string_view title) const {
  const std::string name = safeFolderName(title);
  // With "Book.tavro" and "Book (2).tavro" present, the count stops at 3 and the result is "Book
  // (3).tavro".
  int counter = 1;
  while (fs::is_directory(numberedFolder(root_, name, counter))) ++counter;
  return numberedFolder(root_, name, counter).string();
}

Task<std::string> ProjectRepository::newProjectFolder(std::string title) {
  // mkdir makes one level only, so the root has to be there first.
  fs::create_directories(root_);
  const std::string name = safeFolderName(title);
  // mkdir either makes the folder or finds it there: a folder that exists,
  // made by another process a moment ago included, is never handed out.
  for (int counter = 1;; ++counter) {
    const fs::path candidate = numberedFolder(root_, name, counter);
    if (::mkdir(candidate.c_str(), 0777) == 0) co_return candidate.string();
    // A name that is taken leads to the next number. Any other error, such as a missing
    // permission, would come back for every number, and the loop has no other end.
    if (errno != EEXIST) {
      throw std::system_error(errno, std::generic_category(), "Cannot make the folder " + candidate.string());
    }
  }
}

// ---- Adding projects ------------------------------------------------------------

Task<ProjectSummary> ProjectRepository::create(std::string title, format::ProjectType type) {
  fs::create_directories(root_);
  // Built in the root itself, so the later rename stays within one file system. The leading dot
  // keeps registerFoldersUnderRoot from listing a half-made project.
  const fs::path building = fs::path(root_) / (std::string(kBuildingPrefix) + format::newId(12));
  fs::create_directory(building);
  // These three record how far the creation got. The clean-up has to await, which C++ forbids
  // inside a catch handler, so the exception is kept and the work is done after it.
  std::optional<fs::path> placed;
  std::optional<std::string> insertedId;
  std::exception_ptr failure;
  try {
    // A named local, so the lock lasts to the end of the try block and covers the move, the row
    // and the removal of the mark.
    const std::optional<format::FolderLock> lock = format::FolderLock::tryTake(building.string());
    auto files = std::make_shared<format::LocalFsBackend>(building.string());
    // The mark goes in before the project's files, so the folder already carries it when it gets
    // its final name. Only its presence is tested, not the title in it.
    Task<void> marking = files->write(kCreatingMark, format::bytesOf(title));
    co_await marking;
    Task<format::CreatedProject> creating = format::ProjectFolder::create(files, title, type);
    format::CreatedProject created = co_await creating;
    const std::string folder = uniqueFolder(title);
    renameIntoPlace(building, folder);
    // Set only once the move has worked: until then the clean-up has to remove the building
    // folder, and afterwards this one.
    placed = folder;
    const DbTime at = now();
    ProjectsCompanion row =
        ProjectsCompanion::insert(created.meta.id, title, std::string(format::projectTypeWire(type)), folder, at, at);
    row.lastDocId = std::optional<std::string>(created.firstTextId);
    Task<std::int64_t> inserting = database_.projects().insert(row);
    co_await inserting;
    // Set after the insert, so that the clean-up removes a row only if this call added it.
    insertedId = created.meta.id;
    // A new backend, because files still points to the building path, which is gone. The mark is
    // removed after the row is in: if the process dies before that, removeUnfinishedCreations
    // finds the mark and removes row and folder together.
    format::LocalFsBackend done(folder);
    Task<void> unmarking = done.remove(kCreatingMark);
    co_await unmarking;
    Task<ProjectSummary> reading = require(created.meta.id);
    co_return co_await reading;
  } catch (...) {
    failure = std::current_exception();
  }
  // Nothing of a failed creation stays: not the row, not the folder.
  try {
    // An error here is swallowed, so that the folder is still removed and the caller gets the
    // exception that ended the creation.
    if (insertedId) {
      Task<std::int64_t> removing = database_.projects().remove({equals("id", *insertedId)});
      co_await removing;
    }
  } catch (...) {
  }
  std::error_code ignored;
  fs::remove_all(placed.value_or(building), ignored);
  std::rethrow_exception(failure);
}

// Clears away what creations that died have left in the root. A root that is missing or cannot be
// read gives an empty loop instead of an exception.
Task<void> ProjectRepository::removeUnfinishedCreations() {
  std::error_code error;
  // Collected first and deleted later, so the folder is not changed while it is being iterated.
  std::vector<fs::path> unfinished;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    if (entry.is_directory(error) && !entry.is_symlink(error) && isUnfinishedCreation(entry.path())) {
      unfinished.push_back(entry.path());
    }
  }
  for (const fs::path& folder : unfinished) {
    std::optional<format::FolderLock> lock;
    try {
      lock = format::FolderLock::tryTake(folder.string());
    } catch (const std::exception&) {
      continue;  // a folder that cannot be locked is not touched
    }
    if (!lock) continue;  // its creator is still at work
    // Found by path, as only the folder is known here; create stored the same root and name. A
    // folder still under its building name has no row, and then nothing matches.
    Task<std::int64_t> removing = database_.projects().remove({equals("path", folder.string())});
    co_await removing;
    fs::remove_all(folder, error);
  }
}

// Lists a folder that already exists. If its id is unknown, it gets a new row. If the id belongs
// to this same folder, to a deleted project or to one whose folder is gone, that row is pointed
// here. If the id belongs to a live project elsewhere, the folder is a copy: with id A already in
// use, it gets an id of its own and the row of A stays as it was.
Task<ProjectSummary> ProjectRepository::registerFolder(std::string path, bool backedUp) {
  auto folder = folderAt(path);
  Task<format::ProjectMeta> reading = folder->readMeta();
  format::ProjectMeta meta = co_await reading;
  const DbTime at = now();

  Task<std::optional<ProjectSummary>> looking = get(meta.id);
  std::optional<ProjectSummary> known = co_await looking;
  // A copy of a live project: re-pointing its row would hide the original.
  const bool copyOfLive = known && !known->deletedAt && !sameFolder(known->path, path) && fs::is_directory(known->path);
  // Forgetting the known row sends the copy down the path for new projects.
  if (copyOfLive) known.reset();

  if (known) {
    // Only the fields set here are written, so the row keeps the document and cursor where work
    // last stopped.
    ProjectsCompanion change;
    change.path = path;
    change.title = meta.title;
    change.type = std::string(format::projectTypeWire(meta.type));
    change.lastOpenedAt = at;
    // An empty value is written to the column and takes the project off the deleted list. Leaving
    // the field unset would keep the old time.
    change.deletedAt = std::optional<DbTime>();
    if (backedUp) change.lastBackupAt = std::optional<DbTime>(at);
    Task<void> updating = update(meta.id, change);
    co_await updating;
  } else {
    // Everything is read and checked before the copy gets its own id, so a
    // damaged folder is left as it was.
    Task<format::Structure> structureReading = folder->readStructure();
    format::Structure structure = co_await structureReading;
    std::vector<const format::BinderNode*> documents = structure.documentsUnder(structure.draft().id);
    if (copyOfLive) {
      // The id is written to the folder and not just to the row, because the next registration
      // reads it from there and would otherwise meet the live project again.
      meta.id = format::newId(12);
      Task<void> writing = folder->writeMeta(meta);
      co_await writing;
      Task<void> acknowledging = folder->acknowledgeExternalChanges();
      co_await acknowledging;
    }
    ProjectsCompanion row =
        ProjectsCompanion::insert(meta.id, meta.title, std::string(format::projectTypeWire(meta.type)), path,
                                  toDbTime(std::chrono::system_clock::time_point(meta.createdAt)), at);
    // A draft without documents gives an empty value, as front() must not be called on an empty
    // vector.
    row.lastDocId =
        documents.empty() ? std::optional<std::string>() : std::optional<std::string>(documents.front()->id);
    if (backedUp) row.lastBackupAt = std::optional<DbTime>(at);
    Task<std::int64_t> inserting = database_.projects().insert(row);
    co_await inserting;
  }
  Task<ProjectSummary> summaryReading = require(meta.id);
  co_return co_await summaryReading;
}

Task<ProjectRepository::FoundAgain> ProjectRepository::registerFoldersUnderRoot() {
  std::error_code error;
  // Sorted below, since a directory is iterated in no fixed order. If two folders carry the same
  // id and neither is known yet, the first in path order keeps it and the other is registered as a
  // copy.
  std::vector<fs::path> folders;
  for (const auto& entry : fs::directory_iterator(root_, error)) {
    const std::string name = entry.path().filename().string();
    // Hidden names are the library's own: deleted projects, creations.
    if (name.starts_with(".") || !name.ends_with(".tavro")) continue;
    if (!entry.is_directory(error) || entry.is_symlink(error)) continue;
    // Only the presence of the file is tested, not its content. A folder with damaged meta
    // therefore gets as far as registerFolder and is reported as unreadable instead of being
    // passed over.
    if (!fs::exists(fs::symlink_status(entry.path() / "project.json", error))) continue;
    folders.push_back(entry.path());
  }
  std::sort(folders.begin(), folders.end());
  FoundAgain found;
  for (const fs::path& folder : folders) {
    // Filled only when registering, marking and reading back have all worked, so a folder ends up
    // in one list and not in both. A failure does not stop the folders after it.
    std::optional<ProjectSummary> listed;
    try {
      Task<ProjectSummary> registering = registerFolder(folder.string());
      const ProjectSummary registered = co_await registering;
      // Whatever backups the lost library knew of are unknown now: a change
      // with no backup after it, until the next backup.
      Task<void> marking = markChanged(registered.id);
      co_await marking;
      // Read again because markChanged altered the row after registerFolder had returned its
      // summary.
      Task<ProjectSummary> reading = require(registered.id);
      listed = co_await reading;
    } catch (const std::exception&) {
      found.unreadable.push_back(folder.filename().string());
    }
    if (listed) found.listed.push_back(std::move(*listed));
  }
  co_return found;
}

// Copies the files first and adds the row last. A project titled "Book" gives one titled "Book
// (copy)", with a numbered folder if that name is taken.
Task<ProjectSummary> ProjectRepository::duplicate(std::string id) {
  Task<ProjectSummary> requiring = require(id);
  ProjectSummary source = co_await requiring;
  const std::string title = source.title + " (copy)";
  const std::string target = uniqueFolder(title);
  fs::create_directories(target);

  auto from = std::make_shared<format::LocalFsBackend>(source.path);
  auto to = std::make_shared<format::LocalFsBackend>(target);
  Task<std::vector<std::string>> listing = from->list("");
  for (const std::string& file : co_await listing) {
    // What lies under .tavro/ stays with the source, the creation mark among it.
    if (file.starts_with(".tavro/")) continue;
    Task<std::optional<format::Bytes>> reading = from->read(file);
    std::optional<format::Bytes> bytes = co_await reading;
    // A listed file that cannot be read ends the copy before a row exists, so the library does not
    // list an incomplete project.
    if (!bytes) throw std::runtime_error("The file " + file + " of " + source.path + " cannot be read.");
    Task<void> writing = to->write(file, std::move(*bytes));
    co_await writing;
  }

  format::ProjectFolder copy(to);
  Task<format::ProjectMeta> metaReading = copy.readMeta();
  format::ProjectMeta meta = co_await metaReading;
  // The copied meta still carries the source's id, which the source's row already uses.
  meta.id = format::newId(12);
  meta.title = title;
  meta.createdAt = std::chrono::floor<std::chrono::microseconds>(clock_.wallNow());
  meta.formatVersion = 1;
  Task<void> metaWriting = copy.writeMeta(meta);
  co_await metaWriting;
  Task<void> acknowledging = copy.acknowledgeExternalChanges();
  co_await acknowledging;

  const auto wallNow = clock_.wallNow();
  // Last opened is set one millisecond before the time of creation: if now is 5000 ms, the row
  // holds 5000 and 4999. A project opened at that same instant thus still counts as the more
  // recent one.
  ProjectsCompanion row =
      ProjectsCompanion::insert(meta.id, title, std::string(format::projectTypeWire(meta.type)), target,
                                toDbTime(wallNow), toDbTime(wallNow - std::chrono::milliseconds(1)));
  // Valid for the copy as well, because its files are copied byte for byte and the documents keep
  // their ids.
  row.lastDocId = source.lastDocId;
  Task<std::int64_t> inserting = database_.projects().insert(row);
  co_await inserting;
  Task<ProjectSummary> summaryReading = require(meta.id);
  co_return co_await summaryReading;
}

// ---- Changing projects ------------------------------------------------------------

Task<void> ProjectRepository::update(std::string id, ProjectsCompanion change) {
  Task<std::int64_t> pending = database_.projects().update(change, {equals("id", id)});
  co_await pending;
}

// Changes the title in the folder's meta and in the row, and leaves the folder's name and path as
// they are. The row follows last, so it does not show a title the folder failed to take.
Task<void> ProjectRepository::rename(std::string id, std::string title) {
  Task<ProjectSummary> requiring = require(id);
  ProjectSummary summary = co_await requiring;
  auto folder = folderAt(summary.path);
  Task<format::ProjectMeta> reading = folder->readMeta();
  format::ProjectMeta meta = co_await reading;
  Task<format::SnapshotManifest> snapshot =
      folder->snapshots().create(format::SnapshotReason::structure, std::string("Rename project"));
  co_await snapshot;
  meta.title = title;
  Task<void> writing = folder->writeMeta(meta);
  co_await writing;
  ProjectsCompanion change;
  change.title = title;
  change.lastChangeAt = std::optional<DbTime>(now());
  Task<void> updating = update(id, change);
  co_await updating;
}

// Moves the folder aside and keeps the row, so that restoreDeleted can bring the project back.
// Removing it for good is left to discard.
Task<void> ProjectRepository::deleteProject(std::string id) {
  Task<ProjectSummary> requiring = require(id);
  ProjectSummary summary = co_await requiring;
  // The leading dot hides this folder from registerFoldersUnderRoot, which would otherwise have to
  // tell deleted projects from live ones.
  const fs::path deletedFolder = fs::path(root_) / ".deleted";
  fs::create_directories(deletedFolder);
  // The time in milliseconds keeps apart projects of the same name deleted at different moments:
  // five seconds after the epoch, "Book.tavro" becomes "Book.tavro-5000".
  const std::string target = (deletedFolder / (fs::path(summary.path).filename().string() + "-" +
                                               std::to_string(epochMilliseconds(clock_.wallNow()))))
                                 .string();
  // The move comes before the row: if it throws, the row still points to the folder where it
  // stands.
  fs::rename(summary.path, target);
  ProjectsCompanion change;
  change.path = target;
  change.deletedAt = std::optional<DbTime>(now());
  Task<void> updating = update(id, change);
  co_await updating;
}

Task<void> ProjectRepository::discard(std::string id) {
  Task<ProjectSummary> requiring = require(id);
  ProjectSummary summary = co_await requiring;
  // The row goes first: the library never lists a project without its folder.
  Task<std::int64_t> removing = database_.projects().remove({equals("id", id)});
  co_await removing;
  // The row is gone by now, so files that cannot be removed are left behind without failing the
  // call.
  std::error_code ignored;
  fs::remove_all(summary.path, ignored);
}

Task<void> ProjectRepository::restoreDeleted(std::string id) {
  Task<ProjectSummary> requiring = require(id);
  ProjectSummary summary = co_await requiring;
  // Named from the title, because the stored folder name ends in the time of deletion and the name
  // it had before may since have been taken.
  const std::string target = uniqueFolder(summary.title);
  fs::rename(summary.path, target);
  ProjectsCompanion change;
  change.path = target;
  // Counts as opened now, so the restored project is placed by this moment in list and not by its
  // last use before the deletion.
  change.lastOpenedAt = now();
  change.deletedAt = std::optional<DbTime>();
  Task<void> updating = update(id, change);
  co_await updating;
}

Task<void> ProjectRepository::markOpened(std::string id) {
  ProjectsCompanion change;
  change.lastOpenedAt = now();
  Task<void> updating = update(std::move(id), change);
  co_await updating;
}

Task<void> ProjectRepository::markChanged(std::string id) {
  ProjectsCompanion change;
  change.lastChangeAt = std::optional<DbTime>(now());
  Task<void> updating = update(std::move(id), change);
  co_await updating;
}

Task<void> ProjectRepository::markBackedUp(std::string id) {
  ProjectsCompanion change;
  change.lastBackupAt = std::optional<DbTime>(now());
  Task<void> updating = update(std::move(id), change);
  co_await updating;
}

// Writes the given time as it is, where markBackedUp takes the present one. An empty value clears
// the column.
Task<void> ProjectRepository::putBackLastBackup(std::string id, std::optional<DbTime> at) {
  ProjectsCompanion change;
  change.lastBackupAt = at;
  Task<void> updating = update(std::move(id), change);
  co_await updating;
}

// The document is written in every case, even when empty. Cursor, scroll and input mode are
// written only if given, and otherwise keep their former values in the row.
Task<void> ProjectRepository::saveResume(std::string id, std::optional<std::string> docId, Resume resume) {
  ProjectsCompanion change;
  change.lastDocId = docId;
  // Paragraph and offset are written together, since an offset means nothing without its own
  // paragraph.
  if (resume.cursor) {
    change.lastCursorPara = std::optional<std::string>(resume.cursor->paragraphId);
    change.lastCursorOffset = resume.cursor->offset;
  }
  if (resume.scroll) change.lastScroll = *resume.scroll;
  if (resume.inputMode) change.lastInputMode = std::string(inputModeName(*resume.inputMode));
  Task<void> updating = update(std::move(id), change);
  co_await updating;
}

}  // namespace tavro::data
