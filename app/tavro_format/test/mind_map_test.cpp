/*
 * Checks the mind map tree: its JSON form, its queries and its editing operations. Edits return a
 * new tree and leave the one they were called on alone, so many results can be taken from one
 * sample. Most comparisons go through a flattened list of ids and depths, which shows order and
 * nesting at once. An edit that cannot be made returns an equal tree instead of failing.
 */
#include "tavro_format/mind_map.hpp"
#include "tavro_format/errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::format {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;

// The id is copied, not moved, because the text beside it is built from it afterwards.
MindMapNode idea(std::string id, std::vector<MindMapNode> children = {}) {
  return {id, "text " + id, std::move(children), {}};
}

// root: a (a1, a2), b, c
MindMapNode sampleMap() { return idea("root", {idea("a", {idea("a1"), idea("a2")}), idea("b"), idea("c")}); }

// Gives entries such as "a1:2", parents ahead of their children. Text and links do not show in it.
Ids order(const MindMapNode& root) {
  Ids ids;
  for (auto [node, depth] : root.flatten()) ids.push_back(node->id + ":" + std::to_string(depth));
  return ids;
}

TEST(MindMap, ReadsMissingKeysAsEmptyAndWritesThemAll) {
  MindMapNode root = MindMapNode::fromJson({{"id", "r"}});
  EXPECT_EQ(root, (MindMapNode{"r", "", {}, {}}));
  EXPECT_EQ(root.toJson(), (json{{"id", "r"}, {"text", ""}, {"children", json::array()}, {"links", json::array()}}));
  MindMapNode linked{"r", "x", {}, {{"note", "n1"}}};
  EXPECT_EQ(MindMapNode::fromJson(linked.toJson()), linked);
  // A missing key is read as empty, but a key of the wrong shape throws, and so does a link given
  // only its kind.
  EXPECT_THROW(MindMapNode::fromJson({{"id", "r"}, {"children", "no"}}), FormatException);
  EXPECT_THROW(MindMapNode::fromJson({{"id", "r"}, {"links", {{{"kind", "note"}}}}}), FormatException);
}

TEST(MindMap, QueriesTheTree) {
  MindMapNode root = sampleMap();
  EXPECT_EQ(order(root), (Ids{"root:0", "a:1", "a1:2", "a2:2", "b:1", "c:1"}));
  EXPECT_EQ(root.parentOf("a2"), "a");
  EXPECT_EQ(root.parentOf("root"), std::nullopt);
  EXPECT_TRUE(root.isWithin("a2", "a"));
  // A node counts as within itself, while an unknown id is within nothing.
  EXPECT_TRUE(root.isWithin("a", "a"));
  EXPECT_FALSE(root.isWithin("b", "a"));
  EXPECT_FALSE(root.isWithin("zz", "root"));
}

TEST(MindMap, ChangesReturnNewTrees) {
  MindMapNode root = sampleMap();
  struct Case {
    MindMapNode result;
    Ids expected;
  };
  // The root cannot have a sibling, so addSibling on it appends a last child. Indenting "b" makes
  // it the last child of "a", the sibling before it, and outdenting "a2" puts it right after its
  // old parent. The flag of moveNextTo places the node after the target when true and before it
  // when false. Wrapping drops the children the new node came with, and wrapping the root moves
  // the whole tree one level down.
  const Case cases[] = {
      {root.remove("a"), {"root:0", "b:1", "c:1"}},
      {root.addChild("a", idea("n"), 0), {"root:0", "a:1", "n:2", "a1:2", "a2:2", "b:1", "c:1"}},
      {root.addSibling("root", idea("n")), {"root:0", "a:1", "a1:2", "a2:2", "b:1", "c:1", "n:1"}},
      {root.addSibling("a1", idea("n")), {"root:0", "a:1", "a1:2", "n:2", "a2:2", "b:1", "c:1"}},
      {root.indent("b"), {"root:0", "a:1", "a1:2", "a2:2", "b:2", "c:1"}},
      {root.outdent("a2"), {"root:0", "a:1", "a1:2", "a2:1", "b:1", "c:1"}},
      {root.moveDown("a1"), {"root:0", "a:1", "a2:2", "a1:2", "b:1", "c:1"}},
      {root.moveTo("c", "a1"), {"root:0", "a:1", "a1:2", "c:3", "a2:2", "b:1"}},
      {root.moveNextTo("c", "a", false), {"root:0", "c:1", "a:1", "a1:2", "a2:2", "b:1"}},
      {root.moveNextTo("a1", "b", true), {"root:0", "a:1", "a2:2", "b:1", "a1:1", "c:1"}},
      {root.wrap("b", idea("w", {idea("dropped")})), {"root:0", "a:1", "a1:2", "a2:2", "w:1", "b:2", "c:1"}},
      {root.wrap("root", idea("w")), {"w:0", "root:1", "a:2", "a1:3", "a2:3", "b:2", "c:2"}},
  };
  for (const Case& c : cases) EXPECT_EQ(order(c.result), c.expected);
  EXPECT_EQ(root, sampleMap());
}

TEST(MindMap, ImpossibleChangesLeaveTheTree) {
  MindMapNode root = sampleMap();
  // These have nowhere to go: a first child has no sibling before it to indent under, a child of
  // the root cannot move out beside it, and a node cannot go into its own subtree. Unknown ids
  // change nothing either.
  for (const MindMapNode& same :
       {root.remove("root"), root.indent("a"), root.indent("root"), root.outdent("a"), root.moveUp("a"),
        root.moveDown("c"), root.moveTo("a", "a1"), root.moveTo("root", "a"), root.moveTo("zz", "a"),
        root.moveNextTo("a", "a", false), root.moveNextTo("a", "a2", true), root.moveNextTo("root", "a", true),
        root.addChild("zz", idea("n")), root.wrap("zz", idea("w")),
        root.update("zz", [](const MindMapNode& n) { return n; })}) {
    EXPECT_EQ(same, root);
  }
  // With a repeated id, remove takes out both nodes, at whatever depth they stand.
  MindMapNode twice = idea("root", {idea("x"), idea("y", {idea("x")})});
  EXPECT_EQ(order(twice.remove("x")), (Ids{"root:0", "y:1"}));
}

}  // namespace
}  // namespace tavro::format
