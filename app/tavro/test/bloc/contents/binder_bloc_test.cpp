/*
 * Sends events to a BinderBloc over a generated novel and checks the binder tree, its file on
 * disk, the snapshots and the message shown to the author. Adding an event does not wait for its
 * effect, so a test polls with eventually until the state shows the result, or drains the loop
 * where no visible result is expected. The bloc, the repository and the fixture work on one
 * session, so a test can change the binder without the bloc and see how it copes. Messages carry
 * an id, which tells a new message from an old one with the same text.
 */
#include "tavro/bloc/contents/binder_bloc.hpp"

#include "../../generated_project.hpp"
#include "../recording_editor_port.hpp"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tavro::bloc {
namespace {

using format::SnapshotReason;
using format::Structure;
using tavro::testing::awaitTask;
using tavro::testing::eventually;
using ::testing::ElementsAre;

class BinderBlocTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    // Scene indexes run through the whole book: 0 to 2 are in the first chapter and 3 to 5 in the
    // second, so scene(4) is "Scene 2.2".
    manuscript = tavro::testing::generateManuscript(*library.session, {.chapters = 2, .scenesPerChapter = 3});
    bloc.add(BinderStarted());
    // The bloc must have taken in the generated tree before a test sends its own events.
    ASSERT_TRUE(eventually([&] { return state().structure == library.structure(); }));
  }
  void TearDown() override { awaitTask(bloc.close()); }

  const BinderState& state() { return bloc.state(); }
  const Structure& structure() { return library.structure(); }
  // The id has to be in the tree, because find() gives null for an unknown one and the result is
  // used unchecked.
  std::vector<std::string> childIds(const std::string& id) {
    std::vector<std::string> ids;
    for (const auto& child : structure().find(id)->children) ids.push_back(child.id);
    return ids;
  }
  // Reads the file anew on each call, so a test can compare what was saved with the tree in
  // memory.
  nlohmann::json structureFile() {
    std::ifstream in(library.projectPath() + "/structure.json");
    return nlohmann::json::parse(in);
  }
  // Reason and note of each snapshot, oldest first.
  std::vector<std::pair<SnapshotReason, std::string>> snapshots() {
    std::vector<std::pair<SnapshotReason, std::string>> all;
    for (const auto& manifest : awaitTask(library.folder().snapshots().list())) {
      // The list comes newest first, and inserting at the front turns it round. A dash stands for
      // a missing note, which keeps it apart from an empty one.
      all.insert(all.begin(), {manifest.reason, manifest.note.value_or("-")});
    }
    return all;
  }
  bool messageIs(const std::string& text) { return state().message && state().message->text == text; }
  std::string chapter(std::size_t i) { return manuscript.chapterIds[i]; }
  std::string scene(std::size_t i) { return manuscript.sceneIds[i]; }

  // The bloc is declared last because it is built from the editor, the repository and the session,
  // and it is destroyed before them.
  tavro::testing::GeneratedLibrary library;
  tavro::testing::GeneratedManuscript manuscript;
  testing::RecordingEditorPort editor;
  data::BinderRepository repository{*library.session};
  BinderBloc bloc{editor, repository, *library.session};
};

TEST_F(BinderBlocTest, AnOpenedProjectShowsTheDraftAndItsFolders) {
  std::set<std::string> expected{structure().draft().id, chapter(0), chapter(1)};
  EXPECT_EQ(state().expanded, expected);
  // The rows: every root, the draft's chapters and their scenes.
  EXPECT_EQ(state().visibleRows().size(), structure().roots().size() + 2 + 6);

  bloc.add(BinderToggleExpanded(chapter(1)));
  ASSERT_TRUE(eventually([&] { return !state().expanded.count(chapter(1)); }));
  // Starting again and reloading the session both refresh the tree. Neither may bring back the
  // default, in which both chapters are expanded.
  bloc.add(BinderStarted());
  awaitTask(library.session->reload());
  ASSERT_TRUE(eventually([&] { return state().structure == structure(); }));
  // The structure may already have matched before the refresh was handled, so the wait above
  // proves little. Draining the loop lets a late state arrive before the check.
  platform::testing::runUntilIdle();
  EXPECT_FALSE(state().expanded.count(chapter(1))) << "a refresh keeps the author's expansion";
}

// Two quick presses both land, a trash follows them, and undo gives back
// the binder as the two moves left it.
TEST_F(BinderBlocTest, QuickMovesAllLandAndUndoRestoresTheTreeBeforeTheTrash) {
  const std::string a = scene(0);
  bloc.add(BinderMoveModeEntered(a));
  // Neither press waits for the other, so the second has to start from the result of the first:
  // the scene goes from index 0 to 1 and then to 2.
  bloc.add(BinderMoveRequested(MoveDirection::down));
  bloc.add(BinderMoveRequested(MoveDirection::down));
  // Without ids the event acts on the selection made by entering move mode, and it ends that mode.
  bloc.add(BinderTrashRequested());
  ASSERT_TRUE(eventually([&] { return messageIs("Moved to Trash"); }));
  EXPECT_TRUE(state().message->undoable);
  EXPECT_FALSE(state().moveMode);
  EXPECT_TRUE(structure().isInTrash(a));
  bloc.add(BinderUndoRequested());
  ASSERT_TRUE(eventually([&] { return messageIs("Undone"); }));

  // Undo reaches back only to just before the trash, so the scene returns to the end of its
  // chapter and not to where it first was.
  EXPECT_THAT(childIds(chapter(0)), ElementsAre(scene(1), scene(2), a)) << "both moves are kept";
  EXPECT_EQ(Structure::fromJson(structureFile()), structure());
  // Compares the JSON itself, so a difference that parsing would ignore is caught too.
  EXPECT_EQ(structureFile(), structure().toJson());
  // Each change leaves one snapshot, the undo included.
  EXPECT_THAT(snapshots(), ElementsAre(std::pair{SnapshotReason::move, std::string("-")},
                                       std::pair{SnapshotReason::move, std::string("-")},
                                       std::pair{SnapshotReason::trash, std::string("Move 1 to Trash")},
                                       std::pair{SnapshotReason::structure, std::string("Undo")}));
}

// A scene already first (or last) in its chapter stays and the author is
// told so, whether the others selected with it moved or nothing could. A
// scene selected behind one that stays stays too, rather than swapping.
TEST_F(BinderBlocTest, AMoveUpOrDownThatCannotMoveAScenesSaysSo) {
  struct Step {
    std::vector<std::size_t> selected;
    MoveDirection direction;
    std::string said;
    bool undoable;
  };
  // The steps build on each other. In the first, scene 0 stays and scene 4 moves up, so the second
  // chapter reads 4, 3, 5; that is why scene 4 cannot move up in the second step. In the last,
  // scene 5 stays and scene 4 moves down, which restores 3, 4, 5. Reordering the steps changes the
  // expected messages.
  const std::vector<Step> steps = {
      {{0, 4}, MoveDirection::up, "\u201cScene 1.1\u201d is already first in \u201cChapter 1\u201d.", true},
      {{4}, MoveDirection::up, "\u201cScene 2.2\u201d is already first in \u201cChapter 2\u201d.", false},
      {{2, 5}, MoveDirection::down, "2 items are already last in their folders.", false},
      {{0, 1}, MoveDirection::up, "2 items are already first in their folders.", false},
      {{1, 2}, MoveDirection::down, "2 items are already last in their folders.", false},
      {{4, 5}, MoveDirection::down, "\u201cScene 2.3\u201d is already last in \u201cChapter 2\u201d.", true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.said);
    const std::int64_t before = state().message ? state().message->id : 0;
    bloc.add(BinderMoveModeEntered(scene(step.selected.front())));
    // Entering move mode has already selected the first scene, and toggling it again would take it
    // out.
    for (std::size_t i = 1; i < step.selected.size(); ++i) bloc.add(BinderSelectionToggled(scene(step.selected[i])));
    bloc.add(BinderMoveRequested(step.direction));
    // Waits for a new id because the text alone could belong to an earlier step; two of the steps
    // expect the same sentence.
    ASSERT_TRUE(eventually([&] { return state().message && state().message->id != before; }));
    EXPECT_EQ(state().message->text, step.said);
    EXPECT_EQ(state().message->undoable, step.undoable);
    // Ends the selection, so the next step starts with its own scenes only.
    bloc.add(BinderMoveModeExited());
  }
  // Only the first and the last step moved anything.
  EXPECT_THAT(childIds(chapter(0)), ElementsAre(scene(0), scene(1), scene(2)));
  EXPECT_THAT(childIds(chapter(1)), ElementsAre(scene(3), scene(4), scene(5)));
  EXPECT_EQ(Structure::fromJson(structureFile()), structure());
}

// A change made elsewhere after the trash (the inspector's, say) would be
// lost by undo, so undo refuses and leaves the binder as it is.
TEST_F(BinderBlocTest, UndoRefusesOnceTheBinderChangedSince) {
  bloc.add(BinderTrashRequested(std::vector<std::string>{scene(0), scene(1), scene(4)}));
  ASSERT_TRUE(eventually([&] { return messageIs("Moved 3 items to Trash"); }));
  // Goes through the repository and past the bloc, so the bloc's saved undo no longer matches the
  // tree.
  awaitTask(repository.update(scene(2), [](const format::BinderNode& node) {
    format::BinderNode renamed = node;
    renamed.title = "Renamed in the inspector";
    return renamed;
  }));
  const Structure changed = structure();
  // Counted after the rename, so from here only the refused undo could add a snapshot.
  const std::size_t snapshotsBefore = snapshots().size();
  bloc.add(BinderUndoRequested());
  ASSERT_TRUE(eventually([&] { return messageIs(BinderBloc::kUndoRefused); }));
  EXPECT_FALSE(state().message->undoable);
  EXPECT_EQ(structure(), changed);
  EXPECT_EQ(Structure::fromJson(structureFile()), changed);
  EXPECT_EQ(snapshots().size(), snapshotsBefore);
}

TEST_F(BinderBlocTest, EmptyingTheTrashForgetsTheUndo) {
  bloc.add(BinderTrashRequested(std::vector<std::string>{scene(0)}));
  ASSERT_TRUE(eventually([&] { return messageIs("Moved to Trash"); }));
  bloc.add(BinderEmptyTrashRequested());
  ASSERT_TRUE(eventually([&] { return messageIs("Trash emptied. A snapshot keeps a copy."); }));
  const std::int64_t lastMessage = state().message->id;
  bloc.add(BinderUndoRequested());
  // No message is expected, so there is nothing to poll for; the loop is drained to give a wrong
  // one time to appear.
  platform::testing::runUntilIdle();
  EXPECT_EQ(state().message->id, lastMessage);
  // The scene is gone from the tree altogether, so there is nothing left in it that an undo could
  // move back.
  EXPECT_EQ(structure().find(scene(0)), nullptr);
}

TEST_F(BinderBlocTest, MergingAFolderAndADocumentIsRefusedAndMoveModeStays) {
  bloc.add(BinderMoveModeEntered(chapter(0)));
  bloc.add(BinderSelectionToggled(scene(4)));
  bloc.add(BinderMergeRequested());
  ASSERT_TRUE(eventually([&] { return messageIs("Select two or more documents to merge"); }));
  EXPECT_FALSE(state().message->undoable);
  EXPECT_TRUE(state().moveMode);
  // The refusal keeps the selection as well, so the author can correct it and try again.
  EXPECT_THAT(state().selected, ElementsAre(chapter(0), scene(4)));
  EXPECT_EQ(editor.flushes, 1) << "the open document is saved before the merge reads it";
}

TEST_F(BinderBlocTest, MergingReloadsTheKeptDocumentInTheEditor) {
  editor.openDoc = scene(1);
  // Selected in reverse on purpose: scene 1 comes first in the selection but scene 0 comes first
  // in the binder, so the test can tell which order decides.
  bloc.add(BinderMoveModeEntered(scene(1)));
  bloc.add(BinderSelectionToggled(scene(0)));
  bloc.add(BinderMergeRequested());
  ASSERT_TRUE(eventually([&] { return messageIs("Merged"); }));
  // The editor had scene 1 open, yet the reload is for scene 0, which now holds the merged text.
  EXPECT_THAT(editor.reloads, ElementsAre(scene(0))) << "the first in binder order is kept";
  EXPECT_FALSE(state().moveMode);
  // The document merged into the other is moved to the trash and not deleted.
  EXPECT_TRUE(structure().isInTrash(scene(1)));
}

// A change that fails as it is written, not refused (here the snapshot taken
// first finds a file where its folder goes), is told to the author in a
// sentence that says why, and the binder stays as it was.
TEST_F(BinderBlocTest, AChangeThatFailsToBeWrittenSaysWhy) {
  const Structure before = structure();
  const std::filesystem::path snapshotsFolder = std::filesystem::path(library.projectPath()) / ".tavro/snapshots";
  std::filesystem::remove_all(snapshotsFolder);
  // The stream is a temporary that closes at the end of this statement, so the file is in place
  // before the event is sent.
  std::ofstream(snapshotsFolder) << "in the way";
  bloc.add(BinderTrashRequested(std::vector<std::string>{scene(0)}));
  // This test has seen no message before, so the first one to appear must be the failure.
  ASSERT_TRUE(eventually([&] { return state().message.has_value(); }));
  EXPECT_EQ(state().message->text, "Couldn't change the binder: a folder it needs is missing.");
  EXPECT_FALSE(state().message->undoable);
  EXPECT_EQ(structure(), before);
  EXPECT_EQ(Structure::fromJson(structureFile()), before);
}

TEST_F(BinderBlocTest, ANewFolderIsExpandedFocusedAndItsSceneIsOpened) {
  // A title of blanks only counts as none, and the folder gets the next default name, "Chapter 3"
  // after the two generated chapters.
  bloc.add(BinderNewFolderRequested(structure().draft().id, "  "));
  ASSERT_TRUE(eventually([&] { return state().lastCreatedId.has_value(); }));
  // The state's created id names the scene made inside the folder, so the folder itself is looked
  // up as the draft's last child.
  const std::string folderId = structure().draft().children.back().id;
  EXPECT_EQ(structure().find(folderId)->title, "Chapter 3");
  EXPECT_TRUE(state().expanded.count(folderId));
  EXPECT_EQ(state().focusFolderId, folderId);
  const format::BinderNode* first = structure().find(*state().lastCreatedId);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->title, "Scene 1");
  EXPECT_EQ(structure().parentOf(first->id), folderId);
  // The created id stays set until this event confirms it, so whoever acts on it has to send the
  // event.
  bloc.add(BinderCreatedConsumed());
  ASSERT_TRUE(eventually([&] { return !state().lastCreatedId; }));
}

TEST_F(BinderBlocTest, IndentingAFirstChildChangesNothingButStillTakesASnapshot) {
  const Structure before = structure();
  bloc.add(BinderMoveModeEntered(scene(0)));
  bloc.add(BinderMoveRequested(MoveDirection::indent));
  // The tree does not change and the test expects no message, so the snapshot is the sign that the
  // move was handled. It is taken although the scene has no sibling before it to go under.
  ASSERT_TRUE(eventually([&] { return snapshots().size() == 1; }));
  EXPECT_EQ(snapshots().front().first, SnapshotReason::move);
  EXPECT_EQ(structure(), before);
}

TEST_F(BinderBlocTest, MovingToAFolderKeepsMoveModeAndRepeatedTextsAreNewMessages) {
  bloc.add(BinderMoveModeEntered(scene(0)));
  bloc.add(BinderMoveToRequested(chapter(1)));
  ASSERT_TRUE(eventually([&] { return messageIs("Moved to Chapter 2"); }));
  const std::int64_t first = state().message->id;
  EXPECT_TRUE(state().moveMode);
  EXPECT_EQ(structure().parentOf(scene(0)), chapter(1));
  // The scene is already in this folder, so the text comes out the same. The id one higher is what
  // shows that the author was told again.
  bloc.add(BinderMoveToRequested(chapter(1)));
  ASSERT_TRUE(eventually([&] { return state().message->id == first + 1; }));
  EXPECT_EQ(state().message->text, "Moved to Chapter 2");
}

TEST(BinderMoveRules, CanMoveVerticallyLooksAtEachSelectedNode) {
  format::BinderNode draft = format::BinderNode::make("d", format::NodeKind::draftRoot, "Draft");
  // Three documents give one at each end and one in the middle, under a root that has no siblings.
  for (const char* id : {"a", "b", "c"})
    draft.children.push_back(format::BinderNode::make(id, format::NodeKind::text, id));
  const Structure s({draft});
  // The last argument is true for up and false for down; "a" is first and can only go down.
  EXPECT_FALSE(canMoveVertically(s, {"a"}, true));
  EXPECT_TRUE(canMoveVertically(s, {"a"}, false));
  EXPECT_FALSE(canMoveVertically(s, {"c", "d"}, false)) << "a root is skipped";
  // One node that can move is enough: "a" is stuck at the top, but "c" still has room above it.
  EXPECT_TRUE(canMoveVertically(s, {"a", "c"}, true));
}

}  // namespace
}  // namespace tavro::bloc
