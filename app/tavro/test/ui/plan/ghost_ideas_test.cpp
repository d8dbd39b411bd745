// Reading proposed mind-map ideas out of an AI request, and placing them
// under their branch.
#include <tavro/ui/plan/ghost_ideas.hpp>

#include <gtest/gtest.h>

#include <functional>

namespace tavro::ui::plan {
namespace {

// The item and the idea it would create have different ids: "g1" makes "newg1", and another idea
// names "newg1" as its parent to stand below it. Initialisers run in the order written, so the
// title copies the text before the detail moves it away.
editor::ChangesetItem idea(std::string id, std::string parentId, std::string text) {
  return editor::ChangesetItem{.id = id,
                               .location = editor::ChangeLocation::mindMap,
                               .title = text,
                               .detail = editor::MindMapEditItem{
                                   .parentId = std::move(parentId), .ideaId = "new" + id, .text = std::move(text)}};
}

// A request that fleshed out "Floods" (m2) with three ideas, the third under
// the second, and one codex item that is no idea.
bloc::AiRequestState fleshedOut() {
  bloc::AiRequestState request;
  request.phase = bloc::AiPhase::changeset;
  request.inlineTag = ghostTag("m2");
  editor::Changeset changeset{.id = "ai-7", .source = editor::ChangesetSource::ai};
  // The positions matter, as rejections refer to them: g0 is 0, the codex item 1, g1 2 and g2 3.
  changeset.items = {
      idea("g0", "m2", "Spring melt"),
      editor::ChangesetItem{
          .id = "c0", .location = editor::ChangeLocation::codex, .detail = editor::CodexUpdateItem{"e1", "Tall.", ""}},
      idea("g1", "m2", "Broken levee"), idea("g2", "newg1", "The mayor's promise")};
  request.changesets = {changeset};
  return request;
}

// Gives m1 two branches: m2 with the child m3, and m4 without any. So a ghost can be seen to come
// after an existing child and before the next branch.
format::MindMapNode river() {
  format::MindMapNode root{"m1", "The river", {}, {}};
  root.children.push_back({"m2", "Floods", {{"m3", "Old flood", {}, {}}}, {}});
  root.children.push_back({"m4", "The ferry", {}, {}});
  return root;
}

TEST(GhostIdeas, OnlyAChangeSetForABranchWithIdeasLeftGivesThem) {
  const auto ideas = GhostIdeas::of(fleshedOut());
  ASSERT_TRUE(ideas);
  EXPECT_EQ(ideas->branchId, "m2");
  // The codex item c0 is in the change set but is not counted among the ideas.
  EXPECT_EQ(ideas->acceptedIds, (std::set<std::string>{"g0", "g1", "g2"}));
  EXPECT_EQ(ideas->changeset.id, "ai-7");

  const struct {
    const char* what;
    std::function<void(bloc::AiRequestState&)> change;
  } none[] = {
      {"a tag of another kind", [](auto& r) { r.inlineTag = "codex:m2"; }},
      {"no tag", [](auto& r) { r.inlineTag.reset(); }},
      {"an answer", [](auto& r) { r.phase = bloc::AiPhase::answer; }},
      {"a paragraph proposal", [](auto& r) { r.phase = bloc::AiPhase::proposal; }},
      {"no change set", [](auto& r) { r.changesets.clear(); }},
      {"every idea rejected",
       [](auto& r) {
         // Rejects the three ideas and leaves the codex item at position 1, which alone must not
         // keep the ghosts alive.
         r.rejected = {0, 2, 3};
       }},
  };
  for (const auto& c : none) {
    // A fresh request for each case, so that one change does not carry over into the next.
    bloc::AiRequestState request = fleshedOut();
    c.change(request);
    EXPECT_FALSE(GhostIdeas::of(request)) << c.what;
  }

  bloc::AiRequestState oneRejected = fleshedOut();
  oneRejected.rejected = {0};
  EXPECT_EQ(GhostIdeas::of(oneRejected)->acceptedIds, (std::set<std::string>{"g1", "g2"}));
}

TEST(GhostIdeas, StandUnderTheirBranchAfterItsOwnChildren) {
  const GhostIdeas ideas = *GhostIdeas::of(fleshedOut());
  const format::MindMapNode shown = ideas.withGhosts(river());
  std::vector<std::pair<std::string, std::size_t>> rows;
  // Parents come before their children, with the root at depth 0. g2 names "newg1" as its parent,
  // so it lands below ghost:g1 at depth 3, while g0 and g1 stand beside m3 at depth 2.
  for (const auto& [node, depth] : shown.flatten()) rows.emplace_back(node->id, depth);
  EXPECT_EQ(rows, (std::vector<std::pair<std::string, std::size_t>>{
                      {"m1", 0}, {"m2", 1}, {"m3", 2}, {"ghost:g0", 2}, {"ghost:g1", 2}, {"ghost:g2", 3}, {"m4", 1}}));
  EXPECT_EQ(shown.find("ghost:g2")->text, "The mayor's promise");
  EXPECT_EQ(ideas.itemOfNode("ghost:g1")->id, "g1");
  // A node of the map itself has no item behind it, so callers have to expect null.
  EXPECT_EQ(ideas.itemOfNode("m2"), nullptr);

  format::MindMapNode withoutBranch{"m1", "The river", {{"m4", "The ferry", {}, {}}}, {}};
  // With m2 gone there is nowhere to put the ideas, and the map comes back unchanged.
  EXPECT_EQ(ideas.withGhosts(withoutBranch), withoutBranch);
}

// Ideas that name each other as parents are never placed, and never loop.
TEST(GhostIdeas, IdeasUnderEachOtherAreLeftOut) {
  bloc::AiRequestState request = fleshedOut();
  // g0 waits for g1 and g1 for g0, so neither can be reached from m2. g2 hangs directly on m2 and
  // shows that one bad pair does not hold back the rest.
  request.changesets[0].items = {idea("g0", "newg1", "One"), idea("g1", "newg0", "Two"), idea("g2", "m2", "Three")};
  const format::MindMapNode shown = GhostIdeas::of(request)->withGhosts(river());
  EXPECT_TRUE(shown.find("ghost:g2"));
  EXPECT_FALSE(shown.find("ghost:g0"));
  EXPECT_FALSE(shown.find("ghost:g1"));
}

}  // namespace
}  // namespace tavro::ui::plan
