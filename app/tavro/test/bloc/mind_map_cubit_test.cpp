/*
 * Drives the mind map's state holder over a generated novel on disk and checks what each change
 * leaves in the state, in plan/mindmap.json and in the number of snapshots. SetUp creates the
 * book, fills its plan and loads the map; the tests then change the tree by node id and read the
 * new tree from the state. A snapshot count that stays the same shows that a change was refused or
 * had nothing to save. TearDown closes the cubit before the library goes away.
 */
#include "tavro/bloc/plan/mind_map_cubit.hpp"

#include "../generated_project.hpp"

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace tavro::bloc {
namespace {

using format::MindMapNode;
using tavro::testing::awaitTask;
using tavro::testing::eventually;

class MindMapCubitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    library.create("Book", format::ProjectType::novel);
    plan = tavro::testing::generatePlan(*library.session);
    awaitTask(cubit.load());
    ASSERT_TRUE(cubit.state().root);
  }
  void TearDown() override { awaitTask(cubit.close()); }

  std::string mapPath() { return library.projectPath() + "/plan/mindmap.json"; }
  nlohmann::json mapFile() {
    // Reads the file afresh on each call, so it shows what has been saved and not what the cubit
    // holds in memory.
    std::ifstream in(mapPath());
    return nlohmann::json::parse(in);
  }
  std::size_t snapshotCount() { return awaitTask(library.folder().snapshots().list()).size(); }
  // Valid only while the state has a root. It refers into the current state, so a test that
  // compares trees across a change keeps a copy.
  const MindMapNode& root() { return *cubit.state().root; }
  // Goes by the present position: after a remove or a move, child(0) can be another idea. An index
  // past the end throws.
  std::string child(std::size_t i) { return root().children.at(i).id; }

  tavro::testing::GeneratedLibrary library;
  tavro::testing::GeneratedPlan plan;
  data::PlanRepository repository{*library.session};
  MindMapCubit cubit{repository, *library.session};
};

// Three changes issued together all land, each from the tree the one
// before left.
TEST_F(MindMapCubitTest, UnawaitedAddsAllLand) {
  const std::string rootId = root().id;
  // The generated root has two children. The second call removes the one that has moved up to
  // first place, which leaves the root empty for the three adds.
  awaitTask(cubit.remove(child(0)));
  awaitTask(cubit.remove(child(0)));
  platform::Task<std::string> a = cubit.addChild(rootId, " One ");
  platform::Task<std::string> b = cubit.addChild(rootId, "Two");
  platform::Task<std::string> c = cubit.addChild(rootId, "Three", true);
  // Only the last add is awaited before the file is read; the two issued earlier must have been
  // saved by then.
  const std::string third = awaitTask(std::move(c));
  EXPECT_EQ(mapFile()["children"].size(), 3u);
  ASSERT_EQ(root().children.size(), 3u);
  EXPECT_EQ(root().children[0].id, third) << "first puts it before the others";
  // The order is now Three, One, Two, and the blanks around One have been trimmed.
  EXPECT_EQ(root().children[1].text, "One");
  EXPECT_EQ(cubit.state().selected, third);
  EXPECT_EQ(awaitTask(std::move(a)).size(), 8u);
  (void)awaitTask(std::move(b));
}

TEST_F(MindMapCubitTest, AMoveOntoADescendantIsRefusedWithoutASnapshot) {
  const std::string parent = child(0);
  const std::string grandchild = awaitTask(cubit.addChild(parent, "Below"));
  const std::size_t before = snapshotCount();
  EXPECT_FALSE(awaitTask(cubit.moveTo(parent, grandchild)));
  EXPECT_FALSE(awaitTask(cubit.moveNextTo(root().id, parent, false))) << "the root never moves";
  EXPECT_EQ(snapshotCount(), before);
  EXPECT_TRUE(awaitTask(cubit.moveTo(grandchild, child(1))));
  // Compares addresses: the moved idea must be the very node at the end of its new parent's
  // children, not a copy elsewhere in the tree.
  EXPECT_EQ(root().find(grandchild), &root().children[1].children.back());
}

// Undo of a move only while the map is what the move left: a later edit
// would otherwise be lost.
TEST_F(MindMapCubitTest, UndoMoveOnlyWhileTheMapIsWhatTheMoveLeft) {
  const MindMapNode original = root();
  ASSERT_TRUE(awaitTask(cubit.moveNextTo(child(1), child(0), false)));
  EXPECT_TRUE(awaitTask(cubit.undoMove()));
  EXPECT_EQ(root(), original);
  EXPECT_FALSE(awaitTask(cubit.undoMove())) << "a second undo does nothing";

  ASSERT_TRUE(awaitTask(cubit.moveNextTo(child(1), child(0), false)));
  awaitTask(cubit.editText(child(0), "Edited later"));
  const MindMapNode edited = root();
  // Counted after the edit, so any further snapshot could come only from the refused undo.
  const std::size_t snapshots = snapshotCount();
  EXPECT_FALSE(awaitTask(cubit.undoMove()));
  EXPECT_EQ(root(), edited);
  EXPECT_EQ(snapshotCount(), snapshots);
}

TEST_F(MindMapCubitTest, DeletingTheRootRemovesTheFile) {
  ASSERT_TRUE(std::filesystem::exists(mapPath()));
  awaitTask(cubit.remove(root().id));
  EXPECT_FALSE(std::filesystem::exists(mapPath()));
  EXPECT_FALSE(cubit.state().root);
  // With no map left, adding throws instead of starting a new one.
  EXPECT_THROW(awaitTask(cubit.addChild("x", "y")), NoMindMap);
}

TEST_F(MindMapCubitTest, BlankEditsSaveNothingAndUnchangedMovesStillSave) {
  const std::size_t before = snapshotCount();
  awaitTask(cubit.editText(child(0), "   "));
  EXPECT_EQ(snapshotCount(), before);
  // A first child has no sibling before it to go under, so the tree stays as it was.
  awaitTask(cubit.indent(child(0)));
  EXPECT_EQ(snapshotCount(), before + 1) << "indenting a first child saves the unchanged tree";
  EXPECT_EQ(awaitTask(cubit.wrap(child(0), " ")), std::nullopt);
}

TEST_F(MindMapCubitTest, AddingToACollapsedIdeaExpandsItButPinningDoesNot) {
  const std::string parent = child(0);
  cubit.toggleCollapsed(parent);
  awaitTask(cubit.pinNote(parent, format::PlanNoteRef{plan.noteIds[0], "Synopsis", "", false}));
  EXPECT_TRUE(cubit.state().collapsed.count(parent));
  // The root and its two children; the pinned note stays hidden under its collapsed parent.
  EXPECT_EQ(cubit.state().visibleRows().size(), 3u);
  const MindMapNode& pinned = root().children[0].children.back();
  EXPECT_EQ(pinned.text, "Synopsis");
  EXPECT_EQ(pinned.links, (std::vector<format::MindMapLink>{{"note", plan.noteIds[0]}}));
  awaitTask(cubit.addChild(parent, "Shown"));
  EXPECT_FALSE(cubit.state().collapsed.count(parent));
  // Loading again resets the view: nothing collapsed, nothing selected, and the revision back at
  // 0.
  awaitTask(cubit.load());
  EXPECT_TRUE(cubit.state().collapsed.empty());
  EXPECT_FALSE(cubit.state().selected);
  EXPECT_EQ(cubit.state().revision, 0);
}

TEST_F(MindMapCubitTest, AnUnreadableFileGivesTheError) {
  // The temporary stream closes at the end of the statement, so the broken text is on disk before
  // the load.
  std::ofstream(mapPath()) << "{ not json";
  awaitTask(cubit.load());
  EXPECT_EQ(cubit.state().error, "Mind map file unreadable");
  EXPECT_FALSE(cubit.state().root);
}

}  // namespace
}  // namespace tavro::bloc
