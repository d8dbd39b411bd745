/*
 * Checks the binder tree as a value. Changes such as move, trashNode and updateNode hand back a
 * new Structure, so one sample tree serves several expectations within a test. The helpers build
 * that sample, reduce a parent to the ids of its children in order, and turn a refused change into
 * its message text. Comparing id lists and messages keeps an expectation on one line and shows the
 * wrong order when it fails.
 */
#include "tavro_format/structure.hpp"
#include "tavro_format/errors.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::format {
namespace {

using nlohmann::json;
using Ids = std::vector<std::string>;

// Text nodes get a file path made from their id, which the filesUnder expectations rely on: "s4"
// is stored as "text/s4.md". Other kinds get no file.
BinderNode node(std::string id, NodeKind kind, std::vector<BinderNode> children = {}) {
  BinderNode n = BinderNode::make(id, kind, "Title " + id);
  if (kind == NodeKind::text) n.file = "text/" + id + ".md";
  n.children = std::move(children);
  return n;
}

// Draft: chapter c1 (s1, s2, s3), chapter c2 (s4); research; trash.
Structure sampleStructure() {
  // Three roots go in and five come out, because withMatter adds the front and back matter. Tests
  // that look at the roots must count those too.
  return Structure::withMatter({
      node("draft", NodeKind::draftRoot,
           {node("c1", NodeKind::folder,
                 {node("s1", NodeKind::text), node("s2", NodeKind::text), node("s3", NodeKind::text)}),
            node("c2", NodeKind::folder, {node("s4", NodeKind::text)})}),
      node("research", NodeKind::researchRoot),
      node("trash", NodeKind::trashRoot),
  });
}

// The id must exist in the tree, since the result of find is dereferenced without a check.
Ids childIds(const Structure& s, const std::string& id) {
  Ids ids;
  for (const BinderNode& child : s.find(id)->children) ids.push_back(child.id);
  return ids;
}

// Returns the message of the StructureException that the change throws, or an empty string when it
// throws nothing, so a change that wrongly succeeds shows up as a mismatch. Exceptions of another
// type pass through and fail the test.
std::string refusal(const std::function<void()>& change) {
  try {
    change();
  } catch (const StructureException& e) {
    return e.message();
  }
  return "";
}

TEST(Structure, ReadingAddsTheMatterRootsAroundTheDraft) {
  Structure s = sampleStructure();
  Ids roots;
  for (const BinderNode& root : s.roots()) roots.push_back(root.id);
  EXPECT_EQ(roots, (Ids{"frontmatter", "draft", "backmatter", "research", "trash"}));
  EXPECT_EQ(Structure::fromJson(s.toJson()), s);
}

TEST(Structure, ReadsUnknownKindsAsTextAndDefaultsFlags) {
  // The kind "chapter" is not one the format knows, and the node has no title, synopsis or flags,
  // so what is read below comes from the defaults.
  json file = {{"roots", {{{"id", "d"}, {"kind", "draft"}, {"children", {{{"id", "x"}, {"kind", "chapter"}}}}}}}};
  Structure s = Structure::fromJson(file);
  const BinderNode* x = s.find("x");
  EXPECT_EQ(x->kind, NodeKind::text);
  EXPECT_TRUE(x->includeInExport);
  EXPECT_FALSE(x->keepOutOfAi);
  EXPECT_EQ(x->toJson(), (json{{"id", "x"},
                               {"kind", "text"},
                               {"title", ""},
                               {"synopsis", ""},
                               {"flags", {{"includeInExport", true}, {"keepOutOfAi", false}}}}));
  // Values of the wrong JSON type, a number as id or a string as children, must surface as
  // FormatException.
  EXPECT_THROW(Structure::fromJson({{"roots", {{{"id", 5}, {"kind", "draft"}}}}}), FormatException);
  EXPECT_THROW(Structure::fromJson({{"roots", {{{"id", "d"}, {"kind", "draft"}, {"children", "x"}}}}}),
               FormatException);
}

TEST(Structure, AnswersQueriesAboutPlaces) {
  Structure s = sampleStructure();
  EXPECT_EQ(s.parentOf("s2"), "c1");
  EXPECT_EQ(s.ancestorsOf("s2"), (Ids{"c1", "draft"}));
  EXPECT_EQ(s.indexOf("s3"), 2u);
  EXPECT_TRUE(s.isInDraft("s1"));
  // A root does not count as lying in itself; only the nodes beneath it do.
  EXPECT_FALSE(s.isInDraft("draft"));
  EXPECT_FALSE(s.isInTrash("s1"));
  Ids documents;
  for (const BinderNode* n : s.documentsUnder("draft")) documents.push_back(n->id);
  EXPECT_EQ(documents, (Ids{"s1", "s2", "s3", "s4"}));
  EXPECT_EQ(s.filesUnder("c2"), std::set<std::string>{"text/s4.md"});
  // An unknown id gives an empty list here, whereas the changing methods throw for one.
  EXPECT_TRUE(s.documentsUnder("unknown").empty());
  // Flattening c1 lists its children without c1 itself, and depth counts from those children: row
  // 1 is s2, at depth 0 and index 1.
  auto flat = s.flatten(s.find("c1"));
  EXPECT_EQ(flat.size(), 3u);
  EXPECT_EQ(flat[1].depth, 0u);
  EXPECT_EQ(flat[1].parentId, "c1");
  EXPECT_EQ(flat[1].index, 1u);
}

TEST(Structure, NarratorIsInheritedFromTheNearestAcceptedAncestor) {
  Structure s = sampleStructure().updateNode("c1", [](const BinderNode& n) {
    BinderNode c = n;
    c.narratedBy = "anna";
    return c;
  });
  const auto any = [](const std::string&) { return true; };
  EXPECT_EQ(s.narratedBy("s1", any), "anna");
  // The predicate turns "anna" down and no ancestor above c1 names a narrator, so the search ends
  // with none.
  EXPECT_EQ(s.narratedBy("s1", [](const std::string& id) { return id != "anna"; }), std::nullopt);
  EXPECT_EQ(s.narratedBy("s4", any), std::nullopt);
}

TEST(Structure, MovesWithinAndAcrossParents) {
  Structure s = sampleStructure();
  // Index 3 is the length of the list while s2 is still in it, and s2 ends up last.
  EXPECT_EQ(childIds(s.move("s2", "c1", 3), "c1"), (Ids{"s1", "s3", "s2"}));
  EXPECT_EQ(childIds(s.move("s2", "c1", 0), "c1"), (Ids{"s2", "s1", "s3"}));
  // Without an index the node goes to the end of the new parent.
  EXPECT_EQ(childIds(s.move("s1", "c2"), "c2"), (Ids{"s4", "s1"}));
  // A step beyond either end of the list changes nothing and does not throw.
  EXPECT_EQ(childIds(s.moveDown("s3"), "c1"), childIds(s, "c1"));
  EXPECT_EQ(childIds(s.moveUp("s1"), "c1"), childIds(s, "c1"));
  EXPECT_EQ(childIds(s.moveDown("s1"), "c1"), (Ids{"s2", "s1", "s3"}));
  EXPECT_EQ(childIds(s.indent("s2"), "s1"), Ids{"s2"});
  // s1 has no sibling before it to go under, and c1 already sits directly below a root, so both
  // calls return an equal tree.
  EXPECT_EQ(s.indent("s1"), s);
  EXPECT_EQ(s.outdent("c1"), s);
  // The node lands directly after its former parent, not at the end of the draft.
  EXPECT_EQ(childIds(s.outdent("s2"), "draft"), (Ids{"c1", "s2", "c2"}));
  EXPECT_EQ(childIds(s.insertAfter(node("n", NodeKind::text), "s1"), "c1"), (Ids{"s1", "n", "s2", "s3"}));
  // An index past the end, here 99 in a list of one, means the end.
  EXPECT_EQ(childIds(s.insert(node("n", NodeKind::text), "c2", 99), "c2"), (Ids{"s4", "n"}));
}

TEST(Structure, RefusesImpossibleChangesWithAMessage) {
  // With c2 nested inside c1, moving c1 into c2 would make a folder its own descendant, the cycle
  // the first refusal guards against.
  Structure s = sampleStructure().move("c2", "c1");
  EXPECT_EQ(refusal([&] { s.move("c1", "c2"); }), "Cannot move a folder into itself");
  EXPECT_EQ(refusal([&] { s.move("c1", "c1"); }), "Cannot move a folder into itself");
  EXPECT_EQ(refusal([&] { s.move("draft", "trash"); }), "Cannot move a root folder");
  EXPECT_EQ(refusal([&] { s.move("zz", "c1"); }), "No node zz");
  EXPECT_EQ(refusal([&] { s.move("s1", "zz"); }), "No parent zz");
  EXPECT_EQ(refusal([&] { s.insertAfter(node("n", NodeKind::text), "draft"); }), "Cannot insert next to a root");
  EXPECT_EQ(refusal([&] { s.trashNode("draft"); }), "Cannot trash a root");
  EXPECT_EQ(refusal([&] { s.updateNode("zz", [](const BinderNode& n) { return n; }); }), "No node zz");
  EXPECT_STREQ(StructureException("No node zz").what(), "StructureException: No node zz");
}

TEST(Structure, TrashAndRestoreRememberTheOldParent) {
  Structure trashed = sampleStructure().trashNode("s2");
  EXPECT_TRUE(trashed.isInTrash("s2"));
  EXPECT_EQ(trashed.find("s2")->trashedFrom, "c1");
  Structure restored = trashed.restoreFromTrash("s2");
  // Only the parent is remembered, not the position: s2 was second and comes back last.
  EXPECT_EQ(childIds(restored, "c1"), (Ids{"s1", "s3", "s2"}));
  EXPECT_EQ(restored.find("s2")->trashedFrom, std::nullopt);
  // The old parent c1 is itself in the trash by now, so s2 goes to the end of the draft instead of
  // returning to a trashed folder.
  Structure bothTrashed = trashed.trashNode("c1").restoreFromTrash("s2");
  EXPECT_EQ(childIds(bothTrashed, "draft"), (Ids{"c2", "s2"}));
  EXPECT_EQ(bothTrashed.filesUnder("trash"), (std::set<std::string>{"text/s1.md", "text/s3.md"}));
  EXPECT_TRUE(bothTrashed.emptyTrash().trash().children.empty());
}

}  // namespace
}  // namespace tavro::format
