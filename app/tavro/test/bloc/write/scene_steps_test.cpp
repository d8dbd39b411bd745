// Stepping through the draft's documents in reading order.
#include "tavro/bloc/write/scene_steps.hpp"

#include <gtest/gtest.h>

namespace tavro::bloc {
namespace {

using format::BinderNode;
using format::NodeKind;

BinderNode node(const std::string& id, NodeKind kind, std::vector<BinderNode> children = {}) {
  BinderNode made = BinderNode::make(id, kind, "Title " + id);
  made.children = std::move(children);
  return made;
}

// Chapter 1 with A and B (B has a child B1), C at the top level, Chapter 2
// with D; a preface in the front matter.
format::Structure draftFixture() {
  return format::Structure::withMatter({
      node("draft", NodeKind::draftRoot,
           {node("ch1", NodeKind::folder,
                 {node("a", NodeKind::text), node("b", NodeKind::text, {node("b1", NodeKind::text)})}),
            node("c", NodeKind::text), node("ch2", NodeKind::folder, {node("d", NodeKind::text)})}),
      node("front", NodeKind::frontMatterRoot, {node("preface", NodeKind::text)}),
  });
}

TEST(SceneSteps, NeighboursFollowTheReadingOrderAcrossFolders) {
  const format::Structure structure = draftFixture();
  struct Case {
    const char* from;
    int step;
    const char* to;  // null: no neighbour
  };
  const Case cases[] = {
      {"a", 1, "b"},
      {"b", 1, "b1"},
      {"b1", 1, "c"},
      {"c", 1, "d"},
      {"d", 1, nullptr},
      {"d", -1, "c"},
      {"c", -1, "b1"},
      {"a", -1, nullptr},
      // Folders, the front matter, notes and unknown ids have no neighbours.
      {"ch1", 1, nullptr},
      {"preface", 1, nullptr},
      {"preface", -1, nullptr},
      {"note:n1", 1, nullptr},
      {"gone", -1, nullptr},
  };
  for (const Case& c : cases) {
    const BinderNode* found = sceneNeighbour(structure, c.from, c.step);
    if (c.to == nullptr) {
      EXPECT_EQ(found, nullptr) << c.from << " " << c.step;
    } else {
      ASSERT_NE(found, nullptr) << c.from << " " << c.step;
      EXPECT_EQ(found->id, c.to) << c.from << " " << c.step;
    }
  }
}

TEST(SceneSteps, AStructureWithoutADraftHasNoNeighbours) {
  const format::Structure empty;
  EXPECT_EQ(sceneNeighbour(empty, "a", 1), nullptr);
}

// The way back names the document it goes to, its chapter too where the
// title alone would read like the open document's.
TEST(SceneSteps, ThePreviousDocumentIsNamedByItsTitleOrWhatItIs) {
  const auto titled = [](const std::string& id, NodeKind kind, const std::string& title,
                         std::vector<BinderNode> children = {}) {
    BinderNode made = BinderNode::make(id, kind, title);
    made.children = std::move(children);
    return made;
  };
  const format::Structure structure = format::Structure::withMatter(
      {titled("draft", NodeKind::draftRoot, "Draft",
              {titled("arrival", NodeKind::folder, "Arrival", {titled("s1", NodeKind::text, "Scene 1")}),
               titled("s2", NodeKind::text, "Scene 1")})});
  struct Case {
    const format::Structure* structure;
    const char* previous;
    const char* openTitle;
    const char* label;
  };
  const Case cases[] = {
      {&structure, "s1", "Harbour", "Scene 1"},        {&structure, "s1", "Scene 1", "Arrival \u203A Scene 1"},
      {&structure, "arrival", "Scene 1", "Arrival"},   {&structure, "note:n1", "Scene 1", "Note"},
      {&structure, "codex:c1", "Scene 1", "Previous"}, {&structure, "gone", "Scene 1", "Previous"},
      {nullptr, "s1", "Harbour", "Previous"},          {nullptr, "note:n1", "Harbour", "Note"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(previousDocLabel(c.structure, c.previous, c.openTitle), c.label) << c.previous << " / " << c.openTitle;
  }
}

}  // namespace
}  // namespace tavro::bloc
