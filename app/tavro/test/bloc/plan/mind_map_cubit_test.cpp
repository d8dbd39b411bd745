#include "tavro/bloc/plan/mind_map_cubit.hpp"

#include "../../generated_project.hpp"

#include <tavro/editor/changeset_applier.hpp>
#include <tavro/editor/changeset_session_port.hpp>

#include <nlohmann/json.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>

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
    std::ifstream in(mapPath());
    return nlohmann::json::parse(in);
  }
  std::size_t snapshotCount() { return awaitTask(library.folder().snapshots().list()).size(); }
  const MindMapNode& root() { return *cubit.state().root; }
  std::string child(std::size_t i) { return root().children.at(i).id; }
  // The ids under the idea with id in the stored file.
  std::vector<std::string> storedChildIds(const std::string& id) {
    const std::optional<MindMapNode> stored = awaitTask(repository.mindMap());
    std::vector<std::string> ids;
    for (const MindMapNode& idea : stored->find(id)->children) ids.push_back(idea.id);
    return ids;
  }
  // Accepts one proposed idea under parentId, as the ghost ideas bar does.
  platform::Task<editor::AppliedChangeset> acceptIdea(const std::string& parentId, const std::string& ideaId) {
    editor::Changeset changeset{.id = "ai-" + ideaId, .source = editor::ChangesetSource::ai, .request = "Flesh out"};
    changeset.items = {editor::ChangesetItem{
        .id = "g0",
        .location = editor::ChangeLocation::mindMap,
        .title = "Spring melt",
        .detail = editor::MindMapEditItem{.parentId = parentId, .ideaId = ideaId, .text = "Spring melt"}}};
    return applier.apply(changeset, {"g0"});
  }

  tavro::testing::GeneratedLibrary library;
  tavro::testing::GeneratedPlan plan;
  data::PlanRepository repository{*library.session};
  MindMapCubit cubit{repository, *library.session};
  editor::SessionChangesetProject changesetProject{*library.session};
  editor::ChangesetApplier applier{*library.database, changesetProject};
};

// Three changes issued together all land, each from the tree the one
// before left.
TEST_F(MindMapCubitTest, UnawaitedAddsAllLand) {
  const std::string rootId = root().id;
  awaitTask(cubit.remove(child(0)));
  awaitTask(cubit.remove(child(0)));
  platform::Task<std::string> a = cubit.addChild(rootId, " One ");
  platform::Task<std::string> b = cubit.addChild(rootId, "Two");
  platform::Task<std::string> c = cubit.addChild(rootId, "Three", true);
  const std::string third = awaitTask(std::move(c));
  EXPECT_EQ(mapFile()["children"].size(), 3u);
  ASSERT_EQ(root().children.size(), 3u);
  EXPECT_EQ(root().children[0].id, third) << "first puts it before the others";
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
  const std::size_t snapshots = snapshotCount();
  EXPECT_FALSE(awaitTask(cubit.undoMove()));
  EXPECT_EQ(root(), edited);
  EXPECT_EQ(snapshotCount(), snapshots);
}

// A chain of ideas that many deep, the root first; the idea i has the id
// chainId(i).
std::string chainId(std::size_t i) {
  char id[9];
  std::snprintf(id, sizeof id, "%08zx", i);
  return id;
}
MindMapNode chain(std::size_t depth) {
  MindMapNode node{chainId(depth - 1), "Idea", {}, {}};
  for (std::size_t i = depth - 1; i-- > 0;) node = MindMapNode{chainId(i), "Idea", {std::move(node)}, {}};
  return node;
}

// Each idea takes two levels of the map's file and a JSON reader takes 256:
// a map grown past 127 ideas deep was once saved and could then not be read.
TEST_F(MindMapCubitTest, AMapGrowsNoDeeperThanItsFileCanBeReadAndSaysSo) {
  constexpr std::size_t most = MindMapNode::maxDepth;
  awaitTask(repository.saveMindMap(chain(most), "Deep"));
  awaitTask(cubit.load());
  ASSERT_EQ(root().depth(), most);
  const std::string deepest = chainId(most - 1);
  struct Deeper {
    const char* name;
    std::function<platform::Task<void>()> change;
  };
  const std::vector<Deeper> deeper{
      {"a child of the deepest",
       [&]() -> platform::Task<void> {
         platform::Task<std::string> adding = cubit.addChild(deepest, "Further");
         co_await adding;
       }},
      {"a first child of the deepest",
       [&]() -> platform::Task<void> {
         platform::Task<std::string> adding = cubit.addChild(deepest, "Further", true);
         co_await adding;
       }},
      {"the root grouped",
       [&]() -> platform::Task<void> {
         platform::Task<std::optional<std::string>> wrapping = cubit.wrap(chainId(0), "Around");
         co_await wrapping;
       }},
      {"the deepest grouped",
       [&]() -> platform::Task<void> {
         platform::Task<std::optional<std::string>> wrapping = cubit.wrap(deepest, "Around");
         co_await wrapping;
       }},
      {"a note pinned to the deepest",
       [&]() -> platform::Task<void> {
         platform::Task<std::string> pinning = cubit.pinNote(deepest, format::PlanNoteRef{"n1", "Note", "plan/n1.md"});
         co_await pinning;
       }},
  };
  const std::size_t snapshots = snapshotCount();
  for (const Deeper& change : deeper) {
    SCOPED_TRACE(change.name);
    try {
      awaitTask(change.change());
      ADD_FAILURE() << "the map grew";
    } catch (const MindMapTooDeep& refused) {
      EXPECT_STREQ(refused.what(),
                   "The mind map goes 100 ideas deep at most, so this idea cannot go further down: put it beside "
                   "another instead.");
    }
    EXPECT_EQ(root().depth(), most);
  }
  EXPECT_EQ(snapshotCount(), snapshots) << "nothing was written";
  EXPECT_EQ(awaitTask(repository.mindMap())->depth(), most);
  // Beside the deepest, the map grows no deeper.
  awaitTask(cubit.addSibling(deepest, "Beside"));
  EXPECT_EQ(awaitTask(repository.mindMap())->find(chainId(most - 2))->children.size(), 2u);

  // A map made deeper elsewhere, as deep as its file can be read, is still
  // edited and saved, and grows no deeper.
  awaitTask(repository.saveMindMap(chain(127), "Deeper"));
  awaitTask(cubit.load());
  awaitTask(cubit.editText(chainId(126), "Edited"));
  EXPECT_EQ(awaitTask(repository.mindMap())->find(chainId(126))->text, "Edited");
  EXPECT_THROW(awaitTask(cubit.addChild(chainId(126), "Further")), MindMapTooDeep);
  EXPECT_EQ(awaitTask(repository.mindMap())->depth(), 127u);
}

// The bound is the depth itself: a child that makes the map exactly as deep
// as it goes is added, and only one below it refused; the state says which
// ideas take a child before any is asked for.
TEST_F(MindMapCubitTest, AChildThatMakesTheMapExactlyAsDeepAsItGoesIsAdded) {
  constexpr std::size_t most = MindMapNode::maxDepth;
  awaitTask(repository.saveMindMap(chain(most - 1), "Nearly as deep"));
  awaitTask(cubit.load());
  const std::string deepest = chainId(most - 2);
  EXPECT_TRUE(cubit.state().takesChild(deepest));
  const std::string last = awaitTask(cubit.addChild(deepest, "The last level"));
  EXPECT_EQ(awaitTask(repository.mindMap())->depth(), most);
  EXPECT_FALSE(cubit.state().takesChild(last));
  EXPECT_TRUE(cubit.state().takesChild(deepest)) << "a second child there goes no deeper";
  EXPECT_TRUE(cubit.state().takesChild(chainId(0)));
  EXPECT_FALSE(cubit.state().takesChild("nowhere"));
  EXPECT_THROW(awaitTask(cubit.addChild(last, "Further")), MindMapTooDeep);
  EXPECT_EQ(awaitTask(repository.mindMap())->depth(), most);
}

TEST_F(MindMapCubitTest, DeletingTheRootRemovesTheFile) {
  ASSERT_TRUE(std::filesystem::exists(mapPath()));
  awaitTask(cubit.remove(root().id));
  EXPECT_FALSE(std::filesystem::exists(mapPath()));
  EXPECT_FALSE(cubit.state().root);
  EXPECT_THROW(awaitTask(cubit.addChild("x", "y")), NoMindMap);
}

TEST_F(MindMapCubitTest, BlankEditsSaveNothingAndUnchangedMovesStillSave) {
  const std::size_t before = snapshotCount();
  awaitTask(cubit.editText(child(0), "   "));
  EXPECT_EQ(snapshotCount(), before);
  awaitTask(cubit.indent(child(0)));
  EXPECT_EQ(snapshotCount(), before + 1) << "indenting a first child saves the unchanged tree";
  EXPECT_EQ(awaitTask(cubit.wrap(child(0), " ")), std::nullopt);
}

TEST_F(MindMapCubitTest, AddingToACollapsedIdeaExpandsItButPinningDoesNot) {
  const std::string parent = child(0);
  cubit.toggleCollapsed(parent);
  awaitTask(cubit.pinNote(parent, format::PlanNoteRef{plan.noteIds[0], "Synopsis", "", false}));
  EXPECT_TRUE(cubit.state().collapsed.count(parent));
  EXPECT_EQ(cubit.state().visibleRows().size(), 3u);
  const MindMapNode& pinned = root().children[0].children.back();
  EXPECT_EQ(pinned.text, "Synopsis");
  EXPECT_EQ(pinned.links, (std::vector<format::MindMapLink>{{"note", plan.noteIds[0]}}));
  awaitTask(cubit.addChild(parent, "Shown"));
  EXPECT_FALSE(cubit.state().collapsed.count(parent));
  awaitTask(cubit.load());
  EXPECT_TRUE(cubit.state().collapsed.empty());
  EXPECT_FALSE(cubit.state().selected);
  EXPECT_EQ(cubit.state().revision, 0);
}

TEST_F(MindMapCubitTest, AnUnreadableFileGivesTheError) {
  std::ofstream(mapPath()) << "{ not json";
  awaitTask(cubit.load());
  EXPECT_EQ(cubit.state().error, "Mind map file unreadable");
  EXPECT_FALSE(cubit.state().root);
}

// The author adds an idea while an accepted change set has read the map and
// not yet written it: the change set's write must not drop the author's idea.
TEST_F(MindMapCubitTest, AnIdeaAddedWhileAChangesetIsAppliedIsKeptBesideTheAcceptedOne) {
  const std::string parent = child(0);
  library.gate->holdPrefix = "plan/mindmap.json";
  platform::Task<editor::AppliedChangeset> applying = acceptIdea(parent, "accepted");
  ASSERT_TRUE(eventually([&] { return library.gate->held.size() == 1; }));
  library.gate->holdPrefix.reset();
  platform::Task<std::string> adding = cubit.addChild(parent, "Own idea");
  // Finishes at once unless it waits for the change set's turn.
  platform::testing::waitUntil([&] { return adding.isDone(); }, std::chrono::seconds(1));
  library.gate->release();
  awaitTask(std::move(applying));
  const std::string own = awaitTask(std::move(adding));
  EXPECT_THAT(storedChildIds(parent), ::testing::IsSupersetOf({std::string("accepted"), own}));
  EXPECT_TRUE(root().find("accepted")) << "the author's save starts from the map as stored";
  EXPECT_TRUE(root().find(own));
}

// The cubit has not reloaded since ideas were accepted: its next changes
// start from the stored map and keep them; a move worked out on the older
// map is refused and the stored map shown.
TEST_F(MindMapCubitTest, ChangesAfterAnAcceptedChangesetKeepItsIdeas) {
  const std::string parent = child(0);
  const std::string other = child(1);
  awaitTask(acceptIdea(parent, "accepted"));
  ASSERT_FALSE(root().find("accepted"));

  EXPECT_FALSE(awaitTask(cubit.moveTo(other, parent)));
  EXPECT_TRUE(root().find("accepted")) << "the refused move shows what is stored";
  EXPECT_EQ(storedChildIds(parent), std::vector<std::string>{"accepted"});

  awaitTask(acceptIdea(parent, "second"));
  const std::string own = awaitTask(cubit.addChild(parent, "Own idea"));
  awaitTask(cubit.editText("accepted", "Spring thaw"));
  EXPECT_EQ(storedChildIds(parent), (std::vector<std::string>{"accepted", "second", own}));
  EXPECT_EQ(awaitTask(repository.mindMap())->find("accepted")->text, "Spring thaw");
  EXPECT_EQ(*awaitTask(repository.mindMap()), root());
}

}  // namespace
}  // namespace tavro::bloc
