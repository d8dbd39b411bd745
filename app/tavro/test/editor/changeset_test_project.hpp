/*
 * Builds a throwaway project in a temporary folder and plays the part of the open application
 * towards the code that applies and undoes change sets. TestProject implements
 * ChangesetProjectPort over a real ProjectFolder and counts or stores the notifications it gets,
 * so a test can check them next to the files. Setup helpers write through the project folder,
 * while the ByHand ones go straight to disk like another program. Arm a failure in the backend
 * only after the setup is done, because the helpers write through that same backend. The two
 * builders at the end make items for scenes added with addScene, by deriving the same path from
 * the scene's id.
 */
#pragma once

// A real project folder on disk with an application database beside it, for
// the tests of applying, reviewing and undoing change sets.

#include "tavro/data/app_database.hpp"
#include "tavro/editor/changeset_applier.hpp"

#include <tavro_format/local_fs_backend.hpp>
#include <tavro_format/project_folder.hpp>
#include <tavro_format/sha256.hpp>
#include <tavro_platform/testing/loop.hpp>
#include <tavro_platform/text/utf16.hpp>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace tavro::editor::testing {

namespace fs = std::filesystem;
using platform::testing::waitUntilDone;

// A local folder whose nth content write (counting from the moment it is
// armed) fails before anything reaches the target; with `onwards`, every
// later one fails too, as on a disk that stays full.
class FlakyBackend : public format::LocalFsBackend {
 public:
  using LocalFsBackend::LocalFsBackend;
  // Counting starts at 1 with the next tracked write. After failContentWrite(2) the first write
  // passes, the second throws and the third passes again; with onwards the third throws too.
  // Refused writes are counted as well, so a retry moves the count on.
  void failContentWrite(int nth, bool onwards = false) {
    failAt_ = nth;
    onwards_ = onwards;
    contentWrites_ = 0;
  }
  // Clearing the failure point is enough, since onwards_ is read only while one is set. The totals
  // in writesOf are kept.
  void stopFailing() { failAt_.reset(); }
  // Run once at the next listing of the folder, as a snapshot begins.
  std::function<void()> beforeNextListing;
  Task<std::vector<std::string>> list(std::string prefix) override {
    // The hook is taken out before it is called, so it may list the folder itself without running
    // again, or set a new hook for a later listing.
    if (beforeNextListing) std::exchange(beforeNextListing, nullptr)();
    return LocalFsBackend::list(std::move(prefix));
  }
  // The content writes of each path so far.
  std::map<std::string, int> writesOf;
  // Called as each content write begins, as another program might act then.
  std::function<void(const std::string& path)> onContentWrite;
  // This is not a coroutine: counting, the hook and the throw all happen during the call, before
  // there is a Task to await. writesOf counts untracked paths and refused writes too, whereas the
  // hook and the failures apply to tracked paths only.
  Task<std::string> writeStaged(std::string path, format::Bytes bytes) override {
    ++writesOf[path];
    // Runs before the failure check, so the hook also sees a write about to be refused, and may
    // arm or clear the failure for this very write.
    if (onContentWrite && format::SnapshotStore::isTracked(path)) onContentWrite(path);
    if (failAt_ && format::SnapshotStore::isTracked(path)) {
      ++contentWrites_;
      if (contentWrites_ == *failAt_ || (onwards_ && contentWrites_ > *failAt_)) {
        throw std::runtime_error("disk full writing " + path);
      }
    }
    return LocalFsBackend::writeStaged(std::move(path), std::move(bytes));
  }

 private:
  // Empty while no failure is armed; contentWrites_ then stands still.
  std::optional<int> failAt_;
  bool onwards_ = false;
  int contentWrites_ = 0;
};

// Binary mode keeps line endings as they are on disk. A file that cannot be opened reads as an
// empty string, so use exists() to tell a missing file from an empty one.
inline std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

class TestProject : public ChangesetProjectPort {
 public:
  TestProject() {
    // mkdtemp replaces the X's in place, so this has to be a writable array. Each instance gets a
    // folder of its own and cannot meet the files of another test.
    char pattern[] = "/tmp/tavro-changeset-XXXXXX";
    root_ = mkdtemp(pattern);
    fs::create_directories(root_ / "project");
    // The project folder gets this same object, so a failure armed through backend() reaches the
    // writes of the code under test.
    backend_ = std::make_shared<FlakyBackend>((root_ / "project").string());
    format::CreatedProject created =
        waitUntilDone(format::ProjectFolder::create(backend_, "Book", format::ProjectType::novel));
    folder_ = std::move(created.folder);
    meta_ = created.meta;
    // The database lies beside "project", not inside it, so files() does not pick it up.
    database_ = std::make_unique<data::AppDatabase>((root_ / "tavro.sqlite").string());
  }
  // The database has to be closed before its file is deleted, and the members are destroyed only
  // after this body has run.
  ~TestProject() override {
    waitUntilDone(database_->close());
    fs::remove_all(root_);
  }

  data::AppDatabase& database() { return *database_; }
  FlakyBackend& backend() { return *backend_; }
  // Nothing is released; only the flag read by requireOpen changes. folder(), projectId(), meta()
  // and takeTurn() then refuse, while the helpers of this class use folder_ directly and keep
  // working.
  void closeProject() { open_ = false; }
  void reopenProject() { open_ = true; }

  // A scene in the draft with body paragraphs "a00000", "a00001", ...
  std::string addScene(const std::string& title, const std::vector<std::u16string>& texts) {
    // Read afresh each time, so scenes added earlier stay in the structure that is written back.
    format::Structure structure = waitUntilDone(folder_->readStructure());
    // Ids are predictable: the first scene is s1aaaaaa, stored in text/s1aaaaaa.md.
    const std::string id = "s" + std::to_string(++scenes_) + "aaaaaa";
    format::BinderNode node = format::BinderNode::make(id, format::NodeKind::text, title);
    node.file = "text/" + id + ".md";
    structure = structure.insert(node, structure.draft().id);
    waitUntilDone(folder_->writeStructure(structure));
    std::vector<format::Paragraph> paragraphs;
    for (std::size_t i = 0; i < texts.size(); ++i) {
      // The index is appended to "a0000", so ids have six characters for up to ten texts: index 9
      // gives a00009, index 10 would give a000010.
      paragraphs.emplace_back("a0000" + std::to_string(i), std::vector<format::Run>{format::Run{texts[i]}});
    }
    waitUntilDone(folder_->writeText(*node.file, format::DocumentText(paragraphs)));
    return id;
  }

  // The description becomes a single paragraph whose id is c00000 in each entry.
  void addEntry(const std::string& id, const std::string& name, const std::u16string& description,
                const std::string& kind = "character") {
    format::CodexEntry entry;
    entry.id = id;
    entry.kind = kind;
    entry.name = name;
    entry.body = format::DocumentText({format::Paragraph("c00000", {format::Run{description}})});
    waitUntilDone(folder_->writeCodexEntry(entry));
  }

  // Every tracked file of the project as it is on disk.
  std::map<std::string, std::string> files() const {
    // Read from disk rather than through folder_, so comparing two of these maps shows any byte
    // that changed. The keys are relative to the project folder, the same form of path the backend
    // passes to isTracked.
    std::map<std::string, std::string> contents;
    const fs::path base = root_ / "project";
    for (const auto& file : fs::recursive_directory_iterator(base)) {
      if (!file.is_regular_file()) continue;
      const std::string relative = fs::relative(file.path(), base).string();
      if (format::SnapshotStore::isTracked(relative)) contents[relative] = readFile(file.path());
    }
    return contents;
  }
  std::string file(const std::string& path) const { return readFile(root_ / "project" / path); }
  bool exists(const std::string& path) const { return fs::exists(root_ / "project" / path); }
  // Replaces the whole content. The stream is a temporary, closed at the end of the statement, so
  // the next read sees the text. The backend is bypassed: nothing is counted and no armed failure
  // applies.
  void editByHand(const std::string& path, const std::string& text) {
    std::ofstream(root_ / "project" / path, std::ios::binary) << text;
  }
  void removeByHand(const std::string& path) { fs::remove(root_ / "project" / path); }
  fs::path root() const { return root_ / "project"; }
  // Leaves a directory under the file's name. The file has to go first, because no directory can
  // be made while it holds that name.
  void folderByHand(const std::string& path) {
    fs::remove(root_ / "project" / path);
    fs::create_directory(root_ / "project" / path);
  }
  // Unlike file(), which returns raw bytes, this goes through the project's own reader and so also
  // shows that the stored text can be parsed.
  format::DocumentText text(const std::string& path) { return waitUntilDone(folder_->readText(path)); }
  format::Structure structure() { return waitUntilDone(folder_->readStructure()); }
  std::vector<format::SnapshotManifest> snapshots() { return waitUntilDone(folder_->snapshots().list()); }
  std::vector<data::Changeset> rows() { return waitUntilDone(database_->changesets().select()); }

  // ChangesetProjectPort
  format::ProjectFolder& folder() override {
    // Checked only when the reference is handed out. One obtained earlier stays usable after
    // closeProject(), as folder_ itself lives on.
    requireOpen();
    return *folder_;
  }
  std::string projectId() override {
    requireOpen();
    return meta_.id;
  }
  format::ProjectMeta meta() override {
    requireOpen();
    return meta_;
  }
  // Only counts. meta_ is not read again, so meta() keeps returning what the project was created
  // with.
  Task<void> reload() override {
    ++reloads;
    co_return;
  }
  void planChanged() override { ++planChanges; }
  // Nothing else changes this folder, so the turn holds nobody back.
  Task<std::unique_ptr<Turn>> takeTurn() override {
    // Inside a coroutine, so a closed project shows up as an exception through the Task, not from
    // the call itself as in folder().
    requireOpen();
    co_return std::make_unique<Turn>();
  }
  void changesetApplied(std::string requestText) override { appliedRequests.push_back(std::move(requestText)); }
  void changesetUndone() override { ++undone; }
  Task<void> markChanged() override {
    // Counted before the possible throw, so a failed attempt is included in changeMarks.
    ++changeMarks;
    if (failMarkChanged) throw std::runtime_error("the library is locked");
    co_return;
  }
  // Time stands still, which makes stored times predictable. Change sets recorded one after the
  // other get the same time, so it cannot tell their order.
  data::DbTime now() override {
    if (failClock) throw std::runtime_error("no time");
    return data::DbTime(std::chrono::seconds(1'700'000'000));
  }

  int reloads = 0;
  int planChanges = 0;
  int changeMarks = 0;
  int undone = 0;  // change sets undone
  // Failures after the files are written: before the record is stored, and after.
  bool failClock = false;
  bool failMarkChanged = false;
  std::vector<std::string> appliedRequests;

 private:
  void requireOpen() const {
    if (!open_) throw std::logic_error("No project open");
  }

  fs::path root_;
  std::shared_ptr<FlakyBackend> backend_;
  std::unique_ptr<format::ProjectFolder> folder_;
  format::ProjectMeta meta_;
  std::unique_ptr<data::AppDatabase> database_;
  int scenes_ = 0;
  bool open_ = true;
};

// expected and replacement both stand for the text of the whole paragraph, not just the matched
// word. The replacement is one run without styles, and is UTF-16 because that is what Run takes.
inline ChangesetItem textEdit(std::string id, const std::string& sceneId, std::string title, std::string para,
                              std::string expected, std::u16string replacement) {
  return ChangesetItem{.id = std::move(id),
                       .location = ChangeLocation::manuscript,
                       .title = std::move(title),
                       .reason = "1 match",
                       .ai = false,
                       .detail = TextEditItem{.docId = sceneId,
                                              .path = "text/" + sceneId + ".md",
                                              .para = std::move(para),
                                              .expected = std::move(expected),
                                              .newRuns = {format::Run{std::move(replacement)}}}};
}

// No location is given, so the item has the default of ChangesetItem. An empty after is passed on
// as it is and appears as null in the item's JSON.
inline ChangesetItem insertItem(std::string id, const std::string& sceneId, std::optional<std::string> after,
                                std::vector<std::string> paragraphs, bool ai) {
  return ChangesetItem{.id = std::move(id),
                       .title = "Scene",
                       .ai = ai,
                       .detail = InsertParagraphsItem{.docId = sceneId,
                                                      .path = "text/" + sceneId + ".md",
                                                      .after = std::move(after),
                                                      .paragraphs = std::move(paragraphs)}};
}

}  // namespace tavro::editor::testing
