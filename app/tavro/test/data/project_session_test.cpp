/*
 * Takes a project session through opening, changing, reloading and closing projects that lie in
 * real folders beside a real database. Many tests edit the files behind the session's back, open
 * the project and then check what it reports, which snapshots were taken and what is on disk.
 * Write errors come from backends that fail at one chosen step and from a disk with limited room.
 * Broadcasts are recorded by a listener, and tests let the event loop run until idle before they
 * count them.
 */
#include "tavro/data/project_session.hpp"

#include "tavro/data/binder_repository.hpp"
#include "tavro/data/read_only_backend.hpp"

#include "data_test_support.hpp"
#include "full_disk.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_format/ids.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/paragraph_length.hpp>
#include <tavro_text/utf.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <system_error>

#include <sys/stat.h>

namespace tavro::data {
namespace {

using format::BinderNode;
using format::NodeKind;
using format::SnapshotReason;
using format::Structure;
using testing::await;
using ::testing::HasSubstr;
using testing::TempFolder;
namespace fs = std::filesystem;

using testing::readFile;

// Each test starts with a new project called "Novel" that exists on disk but is not open. Every
// broadcast is recorded in heard, where an empty value means that no project is open.
class ProjectSessionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    summary = await(repository.create("Novel", format::ProjectType::novel));
    // Listening starts before the first open, so the counts of heard in the tests include every
    // open.
    subscription.emplace(session.changes().listen([this](const std::optional<OpenProject>& p) { heard.push_back(p); }));
  }

  // Reads through the session's folder, so a project must be open; with none, folder() throws
  // NoProjectOpen.
  std::vector<format::SnapshotManifest> snapshots() { return await(session.folder().snapshots().list()); }
  // Gives the project's first scene a synopsis of that many letters in its
  // structure.json, as another program would.
  void giveTheSceneASynopsis(std::size_t letters) {
    const std::string path = summary.path + "/structure.json";
    nlohmann::json structure = nlohmann::json::parse(std::ifstream(path));
    // A std::function, because the lambda has to call itself by name to reach nodes at any depth.
    // For a node without children, node["children"] yields a null, over which the loop does
    // nothing.
    const std::function<void(nlohmann::json&)> give = [&](nlohmann::json& node) {
      if (node.value("id", "") == *summary.lastDocId) node["synopsis"] = std::string(letters, 'w');
      for (nlohmann::json& child : node["children"]) give(child);
    };
    for (nlohmann::json& root : structure["roots"]) give(root);
    // The file is written past the session, so the project's written record knows nothing of it
    // and the next open can see it as a change from outside.
    std::ofstream(path) << structure.dump();
  }
  // The id is copied into the change, which may run after the caller's string is gone, as when
  // several changes are queued. It serves as the scene's title too.
  ProjectSession::StructureChange appendScene(std::string id) {
    return [id](const Structure& s) { return s.insert(BinderNode::make(id, NodeKind::text, id), s.draft().id); };
  }
  void settle() { platform::testing::runUntilIdle(); }

  // Members are destroyed in reverse order, so the subscription goes first, while the heard list
  // its listener writes to and the session still exist.
  TempFolder temp;
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository repository{database, temp / "projects", clock};
  ProjectSession session{repository};
  ProjectSummary summary;
  std::vector<std::optional<OpenProject>> heard;
  std::optional<platform::Subscription> subscription;
};

TEST_F(ProjectSessionTest, OpeningSnapshotsFilesChangedOutsideOnce) {
  OpenProject first = await(session.open(summary));
  // Opening starts the revision at 0; each change of the structure or the meta data then adds one.
  EXPECT_EQ(first.revision, 0);
  EXPECT_EQ(first.meta.title, "Novel");
  EXPECT_TRUE(snapshots().empty()) << "nothing changed outside";

  const std::string scene = *summary.lastDocId;
  std::ofstream(summary.path + "/text/" + scene + ".md", std::ios::app) << "\nWritten elsewhere.\n";
  await(session.open(summary));
  auto taken = snapshots();
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].reason, SnapshotReason::externalChange);
  EXPECT_EQ(taken[0].note, "1 file changed outside Tavro");

  // The change was kept by the open before, so this one finds nothing new and the number of
  // snapshots stays at one.
  await(session.open(summary));
  EXPECT_EQ(snapshots().size(), 1u);
  settle();
  // One broadcast for each of the three opens, also when the same project was open already.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_TRUE(heard[0]);

  // Two files, counted in the plural; a line break keeps project.json valid.
  std::ofstream(summary.path + "/text/" + scene + ".md", std::ios::app) << "\nAnd again.\n";
  std::ofstream(summary.path + "/project.json", std::ios::app) << "\n";
  await(session.open(summary));
  taken = snapshots();
  ASSERT_EQ(taken.size(), 2u);
  bool pluralNoted = false;
  // The note is looked for in both snapshots, so the test does not depend on their order.
  for (const auto& snapshot : taken) pluralNoted |= snapshot.note == "2 files changed outside Tavro";
  EXPECT_TRUE(pluralNoted);
}

// Files copied in from an old archive keep names in its own encoding.
TEST_F(ProjectSessionTest, FilesWhoseNamesAreNotUtf8AreLeftOutAndNamed) {
  std::ofstream(summary.path + "/text/bad\xff\xfe.md") << "Old.\n";
  std::ofstream(summary.path + "/plan/x\xe9.md") << "Old note.\n";
  std::ofstream(summary.path + "/text/" + *summary.lastDocId + ".md", std::ios::app) << "\nWritten elsewhere.\n";
  const OpenProject opened = await(session.open(summary));
  // Each byte that is not valid UTF-8 is shown as a backslash, an x and two capital hex digits, so
  // 0xe9 becomes \xE9. The names come in order of their path, plan before text.
  EXPECT_EQ(opened.unlisted, (std::vector<std::string>{"plan/x\\xE9.md", "text/bad\\xFF\\xFE.md"}));
  await(session.mutateStructure(appendScene("scene2"), SnapshotReason::structure, "Add"));
  const std::vector<format::SnapshotManifest> taken = snapshots();
  ASSERT_EQ(taken.size(), 2u) << "the change from outside and the structure";
  for (const auto& snapshot : taken) {
    EXPECT_TRUE(snapshot.files.contains("text/" + *summary.lastDocId + ".md"));
    // One such name in a manifest would be enough to fail here; the scene's own file must still be
    // in every snapshot.
    for (const auto& [path, hash] : snapshot.files) EXPECT_TRUE(text::isValidUtf8(path)) << path;
  }
  // A copy that changes nothing must still carry the list, or the names would be lost at the next
  // change of the project.
  EXPECT_EQ(opened.copyWith(std::nullopt, std::nullopt, std::nullopt).unlisted, opened.unlisted);
}

// A binder node naming a file outside the project, written by hand or by a
// stranger, once made the whole project refuse to open: it opens without
// the node, which it names, and a later change of the binder keeps the rest.
TEST_F(ProjectSessionTest, ABinderNodeNamingAFileOutsideIsLeftOutAndNamed) {
  // The file lies in the temporary folder, above the projects, so its absolute path leads out of
  // this project.
  const std::string victim = temp.path().string() + "/victim.md";
  std::ofstream(victim) << "Not the project's.\n";
  const std::string path = summary.path + "/structure.json";
  nlohmann::json structure = nlohmann::json::parse(std::ifstream(path));
  auto draft = std::find_if(structure["roots"].begin(), structure["roots"].end(),
                            [](const nlohmann::json& root) { return root["kind"] == "draft"; });
  // Stops here if there is no draft, since the lines below use the iterator.
  ASSERT_NE(draft, structure["roots"].end());
  (*draft)["children"].push_back(
      {{"id", "up"}, {"kind", "text"}, {"title", "Up"}, {"file", "../../outside/victim.md"}});
  (*draft)["children"].push_back({{"id", "abs"}, {"kind", "text"}, {"title", "Absolute"}, {"file", victim}});
  // One node leaves the folder by climbing with "..", the other by an absolute path, so both ways
  // out are covered.
  std::ofstream(path) << structure.dump();

  const OpenProject opened = await(session.open(summary));
  // The nodes are listed in binder order, each with its id, its title and the path it asked for.
  EXPECT_EQ(opened.nodesLeftOut, (std::vector<format::BinderNodeLeftOut>{{"up", "Up", "../../outside/victim.md"},
                                                                         {"abs", "Absolute", victim}}));
  EXPECT_EQ(opened.structure.find("up"), nullptr);
  EXPECT_NE(opened.structure.find(*summary.lastDocId), nullptr);
  await(session.mutateStructure(appendScene("scene2"), SnapshotReason::structure, "Add"));
  EXPECT_NE(session.current()->structure.find("scene2"), nullptr);
  // The list outlives the change, so the user can still be told what was left out after the binder
  // has been written again.
  EXPECT_EQ(session.current()->nodesLeftOut, opened.nodesLeftOut);
}

// A project holding a synopsis of 60 MB from an import without bounds died
// at every start: it opens with the synopsis left out and named, and no
// change, typed or proposed, writes a text past the bound into the binder.
TEST_F(ProjectSessionTest, ASynopsisPastTheBoundIsLeftOutAtOpenAndNeverWritten) {
  const std::string path = summary.path + "/structure.json";
  // 4 << 20 is 4,194,304 letters, well past the bound on a paragraph.
  giveTheSceneASynopsis(4 << 20);

  const OpenProject opened = await(session.open(summary));
  const format::BinderNode* scene = opened.structure.find(*summary.lastDocId);
  ASSERT_NE(scene, nullptr);
  // Only the synopsis is dropped. The scene stays in the binder, and the report names the part as
  // well as the node.
  EXPECT_EQ(scene->synopsis, "");
  ASSERT_EQ(opened.nodesLeftOut.size(), 1u);
  EXPECT_EQ(opened.nodesLeftOut[0].id, scene->id);
  EXPECT_EQ(opened.nodesLeftOut[0].part, "synopsis");

  const std::string before = readFile(path);
  const auto typed = [&](const std::string& synopsis) {
    // The synopsis is captured by value because this inner lambda is returned and outlives the
    // parameter, which refers to a temporary string.
    return [&, synopsis](const format::Structure& now) {
      return now.updateNode(*summary.lastDocId, [&](const format::BinderNode& node) {
        format::BinderNode changed = node;
        changed.synopsis = synopsis;
        return changed;
      });
    };
  };
  // One letter past the bound is refused, and neither the file nor the open project may have
  // changed. The bound itself is still allowed, as the second change shows.
  EXPECT_THROW(await(session.mutateStructure(typed(std::string(platform::kMaxParagraphLength + 1, 's')),
                                             SnapshotReason::structure, "Info")),
               format::NodeTextTooLongException);
  EXPECT_EQ(readFile(path), before);
  EXPECT_EQ(session.current()->structure.find(*summary.lastDocId)->synopsis, "");
  await(session.mutateStructure(typed(std::string(platform::kMaxParagraphLength, 's')), SnapshotReason::structure,
                                "Info"));
  EXPECT_EQ(session.current()->structure.find(*summary.lastDocId)->synopsis.size(), platform::kMaxParagraphLength);
}

// The binder's next change writes structure.json without what was left
// out: a snapshot keeps the file as it was read, once, in a folder with no
// written record to tell an outside change too, and one whose older
// snapshots hold other binders (as a project restored from a backup has
// them, with no written record).
TEST_F(ProjectSessionTest, ABinderWithPartsLeftOutIsKeptInASnapshotOnce) {
  struct Case {
    const char* name;
    bool writtenRecord;
    bool olderSnapshot;
    std::vector<std::string> notes;  // of the snapshots, newest first
  };
  const std::string kept = "Before parts of the binder Tavro cannot open were left out";
  // With a written record, the snapshot of the outside change already holds structure.json as
  // read, so no second one is taken. Without a record nothing shows the change, and a snapshot
  // with its own note is needed. An older snapshot does not count, as it holds the binder from
  // before the synopsis was put in.
  const Case cases[] = {
      {"NoWrittenRecord", false, false, {kept}},
      {"ChangedOutside", true, false, {"1 file changed outside Tavro"}},
      {"OlderSnapshotsNoWrittenRecord", false, true, {kept, "Older"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    summary = await(repository.create(c.name, format::ProjectType::novel));
    if (c.olderSnapshot) {
      // The session must be open to take the manual snapshot, and this happens before the synopsis
      // is added, so "Older" holds a different binder.
      await(session.open(summary));
      await(session.folder().snapshots().create(SnapshotReason::manual, "Older"));
    }
    if (!c.writtenRecord) fs::remove(summary.path + "/" + format::ProjectFolder::writtenRecordPath);
    // One letter past the bound is the smallest synopsis that is left out.
    giveTheSceneASynopsis(platform::kMaxParagraphLength + 1);
    const std::string asRead = readFile(summary.path + "/structure.json");
    // Opening leaves structure.json as it was, so the second open leaves out the same part again.
    // It has to see that a snapshot already holds these bytes and take no other.
    for (int open = 0; open < 2; ++open) {
      ASSERT_EQ(await(session.open(summary)).nodesLeftOut.size(), 1u);
      const auto taken = snapshots();
      std::vector<std::string> notes;
      for (const auto& manifest : taken) notes.push_back(manifest.note.value_or(""));
      EXPECT_EQ(notes, c.notes) << "opened " << open + 1 << " times";
      ASSERT_FALSE(taken.empty());
      // The newest snapshot must hold the exact bytes of the file, with the long synopsis, and not
      // the binder as the session understood it.
      const auto kept = await(session.folder().snapshots().fileAt(taken.front(), "structure.json"));
      ASSERT_TRUE(kept);
      EXPECT_EQ(std::string(kept->begin(), kept->end()), asRead);
    }
    // The last argument turns the snapshot off, so the copy taken at open is what still holds the
    // long synopsis after this write.
    await(session.mutateStructure(appendScene("scene2"), SnapshotReason::structure, "Add", false));
    EXPECT_NE(readFile(summary.path + "/structure.json"), asRead) << "written without it";
  }
}

// On a full disk no snapshot can keep a file changed outside Tavro: the
// project opens read-only, saying why, with the written record as it was,
// and once there is room the next open keeps the change as any open does.
TEST_F(ProjectSessionTest, OutsideChangesNoSnapshotCouldKeepOpenTheProjectReadOnly) {
  await(session.open(summary));
  session.close();
  const std::string scene = summary.path + "/text/" + *summary.lastDocId + ".md";
  std::ofstream(scene, std::ios::app) << "\nWritten elsewhere.\n";
  const std::string outside = readFile(scene);
  const std::string record = readFile(summary.path + "/" + format::ProjectFolder::writtenRecordPath);
  testing::FullDisk disk{summary.path};
  // A second session on the same library, whose files go through the limited disk. The fixture's
  // own session was closed above.
  ProjectSession full{repository, [&](const std::string& folder) { return disk.backend(folder); }};
  disk.fill();

  const OpenProject opened = await(full.open(summary));
  EXPECT_TRUE(opened.readOnly);
  ASSERT_TRUE(opened.outsideNotKept);
  // The reason is kept as an exception and not thrown by open; rethrowing it shows the disk's own
  // error.
  EXPECT_THROW(std::rethrow_exception(opened.outsideNotKept), std::system_error);
  EXPECT_THROW(await(full.mutateStructure(appendScene("scene2"), SnapshotReason::structure)), ProjectReadOnly);
  EXPECT_EQ(readFile(scene), outside);
  // Had the record been brought up to date, the next open would take the changed scene for known
  // and never put it in a snapshot.
  EXPECT_EQ(readFile(summary.path + "/" + format::ProjectFolder::writtenRecordPath), record);

  disk.free();
  const OpenProject reopened = await(full.open(summary));
  EXPECT_FALSE(reopened.readOnly);
  EXPECT_FALSE(reopened.outsideNotKept);
  // The change missed on the full disk is now kept with the usual note, which shows that the old
  // record still told it apart.
  const auto taken = await(full.folder().snapshots().list());
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].note, "1 file changed outside Tavro");
}

// A disk on which the binder's file cannot be written, the project's other
// files can.
class BinderUnwritable final : public format::LocalFsBackend {
 public:
  using LocalFsBackend::LocalFsBackend;
  // A file is staged first and moved into place by a later commit. Failing at the first step
  // leaves the old structure.json untouched, while every other path is written as usual.
  platform::Task<std::string> writeStaged(std::string path, format::Bytes bytes) override {
    if (path == format::ProjectFolder::structurePath) {
      throw std::system_error(ENOSPC, std::generic_category(), "Cannot write " + path);
    }
    return LocalFsBackend::writeStaged(std::move(path), std::move(bytes));
  }
};

// A new scene, a new folder with its scene, or a split whose binder cannot
// be written leaves the project's texts as they were: no file that no node
// names, and the split document whole.
TEST_F(ProjectSessionTest, AChangeAddingTextsWhoseBinderIsNotWrittenLeavesTheTextsAsTheyWere) {
  ProjectSession unwritable{repository,
                            [](const std::string& folder) { return std::make_shared<BinderUnwritable>(folder); }};
  BinderRepository binder{unwritable};
  await(unwritable.open(summary));
  const std::string scene = *summary.lastDocId;
  const std::string sceneFile = summary.path + "/text/" + scene + ".md";
  // Written after the open, so that the scene on disk has the two paragraphs that the split is to
  // part.
  std::ofstream(sceneFile) << "Before the split.\n\nAfter the split.\n";
  auto texts = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(summary.path + "/text")) names.insert(entry.path().filename());
    return names;
  };
  auto paragraph = [](std::string id, std::u16string text) {
    return format::DocumentText({format::Paragraph(std::move(id), {format::Run{std::move(text)}})});
  };
  const std::set<std::string> before = texts();
  const std::string sceneText = readFile(sceneFile);
  // The three changes run on the same project one after another and are compared with the same
  // starting state, so anything one of them left behind would also fail those after it.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"new scene", [&] { await(binder.createDocument(std::nullopt, scene)); }},
      {"new folder", [&] { await(binder.createFolderWithScene(unwritable.current()->structure.draft().id, "")); }},
      {"split",
       [&] {
         await(binder.split(scene, paragraph("aaaaaa", u"Before the split."), paragraph("bbbbbb", u"After the split.")));
       }},
  };
  for (const auto& [name, change] : changes) {
    SCOPED_TRACE(name);
    EXPECT_THROW(change(), std::system_error);
    // The new text files must be gone again, or they would lie in the folder with no node to name
    // them.
    EXPECT_EQ(texts(), before);
    // This matters most for the split, which must not leave the scene cut down to its first half
    // while the second half belongs to no node.
    EXPECT_EQ(readFile(sceneFile), sceneText);
  }
}

// A disk on which the binder's file lands and its write then fails, as
// when the folder cannot be flushed after the rename.
class BinderLandsThenFails final : public format::LocalFsBackend {
 public:
  using LocalFsBackend::LocalFsBackend;
  platform::Task<void> commitStaged(std::string stagedPath, std::string path) override {
    // The path is compared before it is moved into the call below, after which it may be empty.
    const bool binder = path == format::ProjectFolder::structurePath;
    co_await LocalFsBackend::commitStaged(std::move(stagedPath), std::move(path));
    // Thrown after the commit has finished, so the caller sees a failure although the new binder
    // is already in place.
    if (binder) throw std::system_error(EIO, std::generic_category(), "Cannot flush the project folder");
  }
};

// A new scene whose binder landed before its write failed keeps its text:
// the binder on disk names it.
TEST_F(ProjectSessionTest, AChangeWhoseBinderLandedBeforeItFailedKeepsTheTextsItNames) {
  ProjectSession landing{repository,
                         [](const std::string& folder) { return std::make_shared<BinderLandsThenFails>(folder); }};
  BinderRepository binder{landing};
  // A plain backend apart from the session, so the binder is read as it lies on disk and not as
  // the session remembers it.
  format::ProjectFolder onDisk(std::make_shared<format::LocalFsBackend>(summary.path));
  auto named = [&] {
    const Structure written = await(onDisk.readStructure());
    std::set<std::string> files;
    // Gathers the files of every root, so a text named anywhere in the binder is counted.
    for (const BinderNode& root : written.roots()) files.merge(written.filesUnder(root.id));
    return files;
  };
  const std::set<std::string> before = named();
  await(landing.open(summary));
  EXPECT_THROW(await(binder.createDocument(std::nullopt, *summary.lastDocId)), std::system_error);

  const std::set<std::string> after = named();
  // Proves that the binder with the new scene did land. Without this, the loop below would also
  // pass if nothing had been written.
  ASSERT_EQ(after.size(), before.size() + 1) << "the binder did not land";
  // Removing the new text after the failure, right when the binder did not land, would here leave
  // a node that names no file.
  for (const std::string& file : after) EXPECT_TRUE(fs::exists(summary.path + "/" + file)) << file;
}

// On a nearly full disk, with room for the binder without what was left
// out but not for a snapshot of it as read, no snapshot keeps the binder as
// read: the project opens saying why, and no change of the binder, with a
// snapshot or without one, writes structure.json without what was left out
// until one does.
TEST_F(ProjectSessionTest, ABinderNoSnapshotCouldKeepIsNotWrittenOverUntilOneDoes) {
  // Without the record no outside change is seen, so the only snapshot in question is the one that
  // keeps the binder as read.
  fs::remove(summary.path + "/" + format::ProjectFolder::writtenRecordPath);
  giveTheSceneASynopsis(platform::kMaxParagraphLength + 1);
  const std::string path = summary.path + "/structure.json";
  const std::string asRead = readFile(path);
  testing::FullDisk disk{summary.path};
  ProjectSession full{repository, [&](const std::string& folder) { return disk.backend(folder); }};
  // The long synopsis makes up most of structure.json, so half its size is too little for a
  // snapshot of it but enough for the binder without it.
  const auto room = static_cast<std::int64_t>(asRead.size() / 2);
  disk.leave(room);

  const OpenProject opened = await(full.open(summary));
  ASSERT_EQ(opened.nodesLeftOut.size(), 1u);
  // The open succeeds, and the reason is carried as an exception, as with outside changes on a
  // full disk.
  ASSERT_TRUE(opened.binderNotKept);
  EXPECT_THROW(std::rethrow_exception(opened.binderNotKept), std::system_error);
  for (const bool snapshot : {false, true}) {
    SCOPED_TRACE(snapshot ? "with a snapshot" : "without one");
    // The room is set again for each attempt, so that what the first one used does not decide the
    // second.
    disk.leave(room);
    try {
      // Asking for no snapshot must not get round the refusal, because this write is the one that
      // would lose the synopsis.
      await(full.mutateStructure(appendScene("scene2"), SnapshotReason::structure, "Add", snapshot));
      ADD_FAILURE() << "changed";
    } catch (const format::StructureException& refused) {
      EXPECT_EQ(refused.message(),
                "The binder stays as it is: Tavro could not keep it in a snapshot as it was read, and a change now "
                "would lose what was left out of it. Try again once there is room for the snapshot.");
    }
    // Compared inside EXPECT_TRUE so that a failure prints the message and not two very long
    // binders.
    EXPECT_TRUE(readFile(path) == asRead) << "written without what was left out";
    EXPECT_EQ(full.current()->structure.find("scene2"), nullptr);
  }

  disk.free();
  // With room again, the change first takes the snapshot that failed at open, although the caller
  // asked for none, and only then writes the binder.
  await(full.mutateStructure(appendScene("scene2"), SnapshotReason::structure, "Add", false));
  EXPECT_FALSE(readFile(path) == asRead) << "not written once a snapshot holds it";
  EXPECT_FALSE(full.current()->binderNotKept);
  const auto taken = await(full.folder().snapshots().list());
  // Just the copy of the binder as read: the change itself was told to take none.
  ASSERT_EQ(taken.size(), 1u);
  EXPECT_EQ(taken[0].note, "Before parts of the binder Tavro cannot open were left out");
  const auto kept = await(full.folder().snapshots().fileAt(taken[0], "structure.json"));
  EXPECT_TRUE(kept && std::string(kept->begin(), kept->end()) == asRead) << "the snapshot holds the binder as read";
}

// Without the record there is nothing to compare the files with, so an edited scene goes
// unnoticed. Only a binder with parts left out gets a snapshot in such a folder.
TEST_F(ProjectSessionTest, AFolderWithoutAWrittenRecordTakesNoSnapshot) {
  fs::remove(summary.path + "/" + format::ProjectFolder::writtenRecordPath);
  std::ofstream(summary.path + "/text/" + *summary.lastDocId + ".md", std::ios::app) << "\nMore.\n";
  await(session.open(summary));
  EXPECT_TRUE(snapshots().empty());
}

TEST_F(ProjectSessionTest, MutateStructureSnapshotsWritesMarksAndBroadcasts) {
  await(session.open(summary));
  Structure changed = await(session.mutateStructure(appendScene("aaaa0001"), SnapshotReason::structure, "New scene"));
  EXPECT_TRUE(changed.find("aaaa0001"));
  EXPECT_EQ(session.current()->revision, 1);
  EXPECT_EQ(session.current()->structure, changed);
  // Disk, open project and returned value must all be the same structure.
  EXPECT_EQ(await(session.folder().readStructure()), changed);
  EXPECT_TRUE(await(repository.get(summary.id))->lastChangeAt);
  ASSERT_EQ(snapshots().size(), 1u);
  EXPECT_EQ(snapshots()[0].note, "New scene");

  await(session.mutateStructure(appendScene("aaaa0002"), SnapshotReason::structure, std::nullopt, false));
  EXPECT_EQ(snapshots().size(), 1u) << "told not to snapshot";
  EXPECT_TRUE(await(session.folder().readStructure()).find("aaaa0002"));
  settle();
  // The open and the two changes make three broadcasts, and the last carries revision 2.
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard.back()->revision, 2);
}

TEST_F(ProjectSessionTest, ARefusedChangeWritesNothing) {
  await(session.open(summary));
  const OpenProject before = *session.current();
  // The draft itself cannot be trashed, so the change function throws, and this must come before
  // any snapshot or write.
  auto refused = [](const Structure& s) { return s.trashNode(s.draft().id); };
  EXPECT_THROW(await(session.mutateStructure(refused, SnapshotReason::trash, "Trash")), format::StructureException);
  // Compares the whole open project, its revision included, so a refused change may not even count
  // as one.
  EXPECT_EQ(*session.current(), before);
  EXPECT_TRUE(snapshots().empty());
}

TEST_F(ProjectSessionTest, ChangesIssuedTogetherEachStartFromThePreviousResult) {
  await(session.open(summary));
  // All four are started before any is awaited. If each worked from the project as it was when
  // called, the last to write would undo the others; instead each must take the result of the one
  // before.
  auto first = session.mutateStructure(appendScene("aaaa0001"), SnapshotReason::structure, "one");
  auto second = session.mutateStructure(appendScene("aaaa0002"), SnapshotReason::structure, "two");
  auto author = session.updateMeta(
      [](format::ProjectMeta m) {
        m.author = "Ann";
        return m;
      },
      "Author");
  auto target = session.updateMeta(
      [](format::ProjectMeta m) {
        m.sessionTarget = 500;
        return m;
      },
      "Session target");
  await(std::move(first));
  await(std::move(second));
  await(std::move(author));
  await(std::move(target));

  Structure onDisk = await(session.folder().readStructure());
  EXPECT_TRUE(onDisk.find("aaaa0001"));
  EXPECT_TRUE(onDisk.find("aaaa0002"));
  format::ProjectMeta meta = await(session.folder().readMeta());
  EXPECT_EQ(meta.author, "Ann");
  EXPECT_EQ(meta.sessionTarget, 500);
  EXPECT_EQ(session.current()->meta, meta);
  // Each of the four changes counts, so none was merged with another or lost.
  EXPECT_EQ(session.current()->revision, 4);
}

TEST_F(ProjectSessionTest, UpdateMetaRenamesTheRowOnlyWhenTheTitleChanges) {
  await(session.open(summary));
  await(session.updateMeta(
      [](format::ProjectMeta m) {
        m.author = "Ann";
        return m;
      },
      "Author"));
  // A change that keeps the title takes one snapshot and leaves the library's row alone.
  EXPECT_EQ(snapshots().size(), 1u);
  EXPECT_EQ(await(repository.get(summary.id))->title, "Novel");

  format::ProjectMeta renamed = await(session.updateMeta(
      [](format::ProjectMeta m) {
        m.title = "Saga";
        return m;
      },
      "Rename project"));
  EXPECT_EQ(renamed.title, "Saga");
  // One from the author and two from the rename make three.
  EXPECT_EQ(snapshots().size(), 3u) << "the library's rename takes its own snapshot";
  EXPECT_EQ(await(repository.get(summary.id))->title, "Saga");
  // The title stands in the library's row, the open project's summary and project.json, and a
  // rename has to reach all three.
  EXPECT_EQ(session.current()->summary.title, "Saga");
  EXPECT_EQ(await(session.folder().readMeta()).title, "Saga");
}

TEST_F(ProjectSessionTest, CloseAndReloadWithoutAProject) {
  await(session.reload());
  settle();
  EXPECT_TRUE(heard.empty()) << "reload without a project broadcasts nothing";

  await(session.open(summary));
  session.close();
  EXPECT_THAT([&] { session.folder(); }, ::testing::ThrowsMessage<NoProjectOpen>("No project open"));
  EXPECT_THROW(await(session.mutateStructure(appendScene("x"), SnapshotReason::structure)), NoProjectOpen);
  EXPECT_THROW(await(session.updateMeta([](format::ProjectMeta m) { return m; }, "x")), NoProjectOpen);
  settle();
  // The open and the close are the only two broadcasts: neither the reload before nor the refused
  // calls after add one.
  ASSERT_EQ(heard.size(), 2u);
  EXPECT_FALSE(heard.back());
}

TEST_F(ProjectSessionTest, ReloadReadsOutsideChangesAndSignalsThePlan) {
  await(session.open(summary));
  int planSignals = 0;
  auto planListener = session.planChanges().listen([&](const platform::Unit&) { ++planSignals; });
  format::ProjectMeta meta = await(session.folder().readMeta());
  meta.author = "Restored";
  // Written through the folder and not through updateMeta, so the open project still has the old
  // author until the reload.
  await(session.folder().writeMeta(meta));
  await(session.reload());
  EXPECT_EQ(session.current()->meta.author, "Restored");
  // After the reload the files count as known, so the next open would not report them as changed
  // outside.
  EXPECT_TRUE(await(session.folder().externalChanges()).empty());
  settle();
  EXPECT_EQ(planSignals, 1);
}

// Broken JSON and valid JSON with a field of the wrong type alike: the
// message names the folder and the file, and the library and the open
// project stay as they were.
TEST_F(ProjectSessionTest, ADamagedProjectFileNamesItAndKeepsTheOpenProject) {
  struct Case {
    std::string file;
    std::string content;
    std::string problem;
  };
  // The text breaks off before its closing brace, so it fails as JSON before the wrong types in it
  // can matter.
  const std::string cut = "{\"id\": 12, \"roots\": 7";
  const Case cases[] = {
      {"project.json", cut, "project.json is not valid JSON"},
      {"structure.json", cut, "structure.json is not valid JSON"},
      {"project.json", R"({"id": "p0000001", "title": 12})", "project.json: \"title\" must be a string."},
      {"structure.json", R"({"roots": 7})", "structure.json: \"roots\" must be a list."},
  };
  await(session.open(summary));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    // A new project for each case, so one damaged file does not hide another.
    ProjectSummary other = await(repository.create("Other", format::ProjectType::novel));
    std::ofstream(other.path + "/" + c.file) << c.content;
    // Time moves on after the project is made, so an open that wrongly marked it as opened would
    // store a time that differs from the one in other.
    clock.advance(std::chrono::seconds(5));
    EXPECT_THAT([&] { await(session.open(other)); }, ::testing::ThrowsMessage<format::FormatException>(::testing::AllOf(
                                                         HasSubstr(other.path), HasSubstr(c.problem))));
    // The failed open must not have closed or replaced the project that was open before it.
    EXPECT_EQ(session.current()->id(), summary.id);
    EXPECT_EQ(await(repository.get(other.id))->lastOpenedAt, other.lastOpenedAt) << "not marked opened";
  }
}

// A pipe where a project file should be, or a file far past any text's
// size: the open fails naming it, without waiting on the pipe, and the
// next open, which needs the same file thread, goes ahead.
TEST_F(ProjectSessionTest, APipeOrAHugeFileIsNamedAndHoldsNothingUp) {
  struct Case {
    std::string file;
    bool pipe;            // else a sparse 1 GiB file
    std::string problem;  // empty: the project opens
  };
  // The first two files are needed to open a project, so it fails and names them. A pipe among the
  // notes or a huge text is not needed for that, and the project opens.
  const Case cases[] = {
      {"structure.json", true, "structure.json is not an ordinary file"},
      {"project.json", false, "project.json is larger than 256 MiB"},
      {"notes/pipe.md", true, ""},
      {"text/huge.md", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    ProjectSummary other = await(repository.create("Other", format::ProjectType::novel));
    const std::string path = other.path + "/" + c.file;
    fs::create_directories(fs::path(path).parent_path());
    // mkfifo fails when something already has the name, so the project's own file has to go first.
    fs::remove(path);
    if (c.pipe) {
      // Nothing ever writes to this pipe, so an ordinary open for reading would wait for good.
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      std::ofstream(path).close();
      // 1 << 30 bytes is 1 GiB, four times the limit of 256 MiB. Growing the file this way writes
      // no data.
      fs::resize_file(path, std::uintmax_t{1} << 30);
    }
    if (c.problem.empty()) {
      EXPECT_EQ(await(session.open(other)).summary.id, other.id);
    } else {
      EXPECT_THAT([&] { await(session.open(other)); },
                  ::testing::ThrowsMessage<format::FormatException>(
                      ::testing::AllOf(HasSubstr(other.path), HasSubstr(c.problem))));
    }
    // Runs after every case: if the pipe or the huge file still held the file thread, this open
    // would never finish.
    EXPECT_EQ(await(session.open(summary)).summary.id, summary.id);
  }
}

}  // namespace
}  // namespace tavro::data
