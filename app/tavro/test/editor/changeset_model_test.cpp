/*
 * Pins down how change sets behave as plain data: the exact JSON they write, what makes two of
 * them equal, how items are grouped by location, and the one-line summary of each kind of item.
 * The JSON and summary tests run tables of cases through a single loop and compare whole strings,
 * so key order and omitted keys count as much as values. Items come from two small builders, and a
 * test changes single fields afterwards where it needs to. The summary tests also build a binder
 * and project metadata, from which a DescribeContext draws document titles, status names and the
 * word for a document.
 */
#include "tavro/editor/changeset_model.hpp"
#include "tavro/editor/changeset_describe.hpp"

#include <tavro_format/project_meta.hpp>
#include <tavro_format/structure.hpp>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace tavro::editor {
namespace {

using format::Run;

// The type of the detail alone decides the item's kind; no kind is passed in. reason and ai keep
// their defaults, so a test that needs them sets them on the result.
ChangesetItem item(std::string id, ChangeDetail detail, std::string title = "Chapter One",
                   ChangeLocation location = ChangeLocation::manuscript) {
  return ChangesetItem{
      .id = std::move(id), .location = location, .title = std::move(title), .detail = std::move(detail)};
}

// Builds a new, equal value on each call, which the equality test relies on. The three runs are
// plain, italic and bold: the second member of Run is italic and the third bold, so the "!" run
// writes "b":true and no "i".
ChangesetItem textEdit() {
  return item("i0", TextEditItem{.docId = "d1",
                                 .path = "text/d1.md",
                                 .para = "p1",
                                 .expected = "the cat",
                                 .newRuns = {Run{u"the "}, Run{u"dog", true}, Run{u"!", false, true}}});
}

// Absence takes two forms here, and both are fixed. An unset ai, unset entry fields and false run
// styles leave no key at all, while after and label are written as null and an empty reason as "".
TEST(ChangesetJson, ItemsWriteTheirKeysInOrderAndLeaveOutUnsetOptionalOnes) {
  struct Case {
    ChangesetItem item;
    const char* json;
  };
  // Kept out of the table because item() takes neither ai nor reason. With both set, the row shows
  // "ai" landing between the common keys and those of the detail.
  ChangesetItem aiInsert =
      item("a0", InsertParagraphsItem{.docId = "d1", .path = "text/d1.md", .paragraphs = {"One", "Two"}});
  aiInsert.ai = true;
  aiInsert.reason = "asked for";
  const Case cases[] = {
      {textEdit(),
       R"({"kind":"textEdit","id":"i0","location":"manuscript","title":"Chapter One","reason":"","docId":"d1",)"
       R"("path":"text/d1.md","para":"p1","expected":"the cat","new":[{"t":"the "},{"t":"dog","i":true},{"t":"!","b":true}]})"},
      {aiInsert,
       R"({"kind":"insertParagraphs","id":"a0","location":"manuscript","title":"Chapter One","reason":"asked for",)"
       R"("ai":true,"docId":"d1","path":"text/d1.md","after":null,"paragraphs":["One","Two"]})"},
      {item("a1", CodexUpdateItem{"e1", "Tall.", "Short."}, "Ann", ChangeLocation::codex),
       R"({"kind":"codexUpdate","id":"a1","location":"codex","title":"Ann","reason":"","entryId":"e1","text":"Tall.","expected":"Short."})"},
      {item("a2", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "e2"}, "Bob", ChangeLocation::codex),
       R"({"kind":"codexEntry","id":"a2","location":"codex","title":"Bob","reason":"","op":"delete","entryId":"e2"})"},
      {item("a3",
            CodexEntryItem{
                .op = CodexEntryOp::create, .entryId = "e3", .entryKind = "place", .name = "Rome", .text = "Old."},
            "Rome", ChangeLocation::codex),
       R"({"kind":"codexEntry","id":"a3","location":"codex","title":"Rome","reason":"","op":"create","entryId":"e3",)"
       R"("entryKind":"place","name":"Rome","text":"Old."})"},
      {item("drafted", LabelStatusItem{.docIds = {"d1"}, .status = "draft"}),
       R"({"kind":"labelStatus","id":"drafted","location":"manuscript","title":"Chapter One","reason":"","docIds":["d1"],)"
       R"("label":null,"status":"draft"})"},
      {item("g0", MindMapEditItem{.parentId = "m1", .ideaId = "m9", .text = "Floods"}, "Floods",
            ChangeLocation::mindMap),
       R"({"kind":"mindMapEdit","id":"g0","location":"mindMap","title":"Floods","reason":"","op":"add","parentId":"m1",)"
       R"("ideaId":"m9","text":"Floods"})"},
  };
  // EXPECT_EQ does not stop the loop, so one run reports each row that differs.
  for (const Case& c : cases) EXPECT_EQ(c.item.toJson().dump(), c.json);
}

TEST(ChangesetJson, ChangesetWritesFlagsOnlyWhenSetAndCreditsAlways) {
  // No source is given, so the check for "findReplace" below also fixes the default.
  Changeset findReplace{
      .id = "0123456789", .request = "Replace 'cat' with 'dog'", .scope = "draft", .items = {textEdit()}};
  // ordered_json keeps keys in the order they were inserted. The default nlohmann::json sorts them
  // by name, and the key list below would then say nothing about the order written.
  const nlohmann::ordered_json plain = findReplace.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : plain.items()) keys.push_back(key);
  EXPECT_EQ(keys,
            (std::vector<std::string>{"id", "source", "request", "scope", "items", "creditsEstimated", "creditsUsed"}));
  EXPECT_EQ(plain["source"], "findReplace");
  EXPECT_EQ(plain["items"][0], textEdit().toJson());
  EXPECT_TRUE(plain["creditsEstimated"].is_null());
  EXPECT_TRUE(plain["creditsUsed"].is_null());

  // Both flags are set and there are no items: the flags must appear between items and the
  // credits, and items must still be written, as an empty array.
  Changeset ai{.id = "ai-1",
               .source = ChangesetSource::ai,
               .request = "More",
               .scope = "this scene",
               .incomplete = true,
               .cutOff = true,
               .creditsEstimated = 12,
               .creditsUsed = 9};
  EXPECT_EQ(ai.toJson().dump(),
            R"({"id":"ai-1","source":"ai","request":"More","scope":"this scene","items":[],"incomplete":true,)"
            R"("cutOff":true,"creditsEstimated":12,"creditsUsed":9})");
}

// Each variant departs from base in one place only, so a comparison that skipped that place would
// call the two equal and fail here.
TEST(ChangesetModel, EqualityCoversEveryField) {
  const ChangesetItem base = textEdit();
  EXPECT_EQ(base, textEdit());
  // One copy for each index used below. A further variant needs a higher count first, or the
  // assignment runs past the end of the vector.
  std::vector<ChangesetItem> variants(6, base);
  variants[0].id = "i1";
  variants[1].reason = "2 matches";
  variants[2].ai = true;
  // The words stay the same and only the style of "dog" changes, so comparing the joined text
  // would not notice.
  std::get<TextEditItem>(variants[3].detail).newRuns[1].italic = false;
  std::get<TextEditItem>(variants[4].detail).expected = "the cats";
  // docId and path match those of the text edit, so they cannot be what tells the two apart.
  variants[5].detail = InsertParagraphsItem{.docId = "d1", .path = "text/d1.md"};
  for (const ChangesetItem& changed : variants) EXPECT_NE(changed, base) << changed.toJson().dump();

  const Changeset set{.id = "c", .items = {base}};
  Changeset other = set;
  // Zero credits used is a known amount and must differ from an amount that was never set.
  other.creditsUsed = 0;
  EXPECT_NE(set, other);
  // newText joins the runs and drops their styles: "the " + "dog" + "!".
  EXPECT_EQ(std::get<TextEditItem>(base.detail).newText(), "the dog!");
}

TEST(ChangesetModel, PrintedEnumerationsAndGroups) {
  EXPECT_EQ(toString(ChangeKind::textEdit), "ChangeKind.textEdit");
  // delete is a C++ keyword, hence the underscore in the enumerator; the printed name drops it, as
  // the "op" value in the JSON does.
  EXPECT_EQ(toString(CodexEntryOp::delete_), "CodexEntryOp.delete");
  EXPECT_EQ(groupHeading(ChangeLocation::codex), "CHARACTERS AND PLACES");

  // The items arrive as codex, manuscript, notes, manuscript, but the groups must come out as
  // manuscript, notes, codex, so order of arrival does not decide. Within a group it does: m1
  // stays before m2. The mind map has no items here and gets no group.
  const std::vector<ChangesetItem> items = {
      item("c1", CodexUpdateItem{}, "Ann", ChangeLocation::codex), item("m1", TextEditItem{}),
      item("n1", TextEditItem{}, "Note", ChangeLocation::notes), item("m2", LabelStatusItem{})};
  const ItemGroups groups = groupByLocation(items);
  // ASSERT rather than EXPECT, because indexing a shorter list below would be undefined.
  ASSERT_EQ(groups.size(), 3u);
  EXPECT_EQ(groups[0].first, ChangeLocation::manuscript);
  ASSERT_EQ(groups[0].second.size(), 2u);
  EXPECT_EQ(groups[0].second[0].id, "m1");
  EXPECT_EQ(groups[0].second[1].id, "m2");
  EXPECT_EQ(groups[1].first, ChangeLocation::notes);
  EXPECT_EQ(groups[2].first, ChangeLocation::codex);
}

// Puts one text node per id and title pair under the draft, in the order given. No file is
// assigned to them, since the summaries work from ids and titles.
format::Structure binderWith(std::vector<std::pair<std::string, std::string>> documents) {
  format::BinderNode draft = format::BinderNode::make("draft", format::NodeKind::draftRoot, "Draft");
  for (auto& [id, title] : documents)
    draft.children.push_back(format::BinderNode::make(id, format::NodeKind::text, title));
  return format::Structure::withMatter({draft});
}

TEST(ChangesetDescribe, OneLineSummaries) {
  const format::ProjectMeta nonfiction =
      format::ProjectMeta::createNew("p", "Book", format::ProjectType::nonfiction, format::UtcTime{});
  // front() on an empty list is undefined, so the test must stop here if there are no statuses.
  // Taking the id and name from the metadata keeps the expected text independent of what the
  // default statuses are called.
  ASSERT_FALSE(nonfiction.statuses.empty());
  const std::string firstStatus = nonfiction.statuses.front().id;
  const std::string firstStatusName = nonfiction.statuses.front().name;
  // With this context a status id turns into its name, a single document is called by its binder
  // title, and several are counted as "sections". An unknown status id is shown as it stands, and
  // a document missing from the binder falls back to the item's own title. The empty context below
  // prints raw status ids and counts "documents".
  const DescribeContext project = DescribeContext::of(binderWith({{"d1", "Opening"}, {"d2", "Middle"}}), nonfiction);
  const DescribeContext none;

  struct Case {
    ChangesetItem item;
    // Held by reference, so both contexts have to be declared before the table and outlive it.
    const DescribeContext& context;
    std::string text;
  };
  // Paragraphs are counted by list entries, not by line breaks: "one\ntwo\nthree" is 1 paragraph.
  // For a new entry the name wins over the title, and without a kind it is just an "entry". An
  // update reports a rename only when the name differs from the title, so "Ann" on "Ann" mentions
  // the description alone.
  const Case cases[] = {
      {textEdit(), none, "Edit \u201CChapter One\u201D"},
      {item("a", InsertParagraphsItem{.paragraphs = {"one\ntwo\nthree"}}), none,
       "Add 1 paragraph to \u201CChapter One\u201D"},
      {item("a", InsertParagraphsItem{.paragraphs = {"one", "two"}}), none,
       "Add 2 paragraphs to \u201CChapter One\u201D"},
      {item("a", CodexUpdateItem{}, "Ann"), none, "Rewrite the description of \u201CAnn\u201D"},
      {item("a", CodexEntryItem{.op = CodexEntryOp::create, .name = "Ann"}, "x"), none, "New entry \u201CAnn\u201D"},
      {item("a", CodexEntryItem{.op = CodexEntryOp::create, .entryKind = "place"}, "Rome"), none,
       "New place \u201CRome\u201D"},
      {item("a", CodexEntryItem{.op = CodexEntryOp::delete_, .entryKind = "character"}, "Bob"), none,
       "Delete the character \u201CBob\u201D"},
      {item("a", CodexEntryItem{.op = CodexEntryOp::update}, "Ann"), none, "\u201CAnn\u201D: "},
      {item("a", CodexEntryItem{.op = CodexEntryOp::update, .name = "Ann", .text = "New."}, "Ann"), none,
       "\u201CAnn\u201D: a new description"},
      {item("a", CodexEntryItem{.op = CodexEntryOp::update, .name = "Anna", .text = "New."}, "Ann"), none,
       "\u201CAnn\u201D: rename to \u201CAnna\u201D; a new description"},
      {item("a", LabelStatusItem{.docIds = {"d1", "d2"}, .status = firstStatus}), project,
       "Status \u2192 " + firstStatusName + " on 2 sections"},
      {item("a", LabelStatusItem{.docIds = {"d2"}, .status = "unknown"}), project,
       "Status \u2192 unknown on \u201CMiddle\u201D"},
      {item("a", LabelStatusItem{.docIds = {"gone"}, .status = firstStatus}, "Old title"), project,
       "Status \u2192 " + firstStatusName + " on \u201COld title\u201D"},
      {item("a", LabelStatusItem{.docIds = {"d1", "d2", "d3"}, .status = "draft"}), none,
       "Status \u2192 draft on 3 documents"},
      {item("g", MindMapEditItem{.text = "Broken levee"}, "x"), none, "New idea \u201CBroken levee\u201D"},
  };
  // Many rows share the id "a", so the item's JSON is printed to show which one failed.
  for (const Case& c : cases) EXPECT_EQ(c.item.describe(c.context), c.text) << c.item.toJson().dump();
}

// The noun follows the project type: the nonfiction project above counts sections, a novel counts
// scenes, with the singular for 1.
TEST(ChangesetDescribe, ContextOfANovelCountsScenes) {
  const format::ProjectMeta novel =
      format::ProjectMeta::createNew("p", "Book", format::ProjectType::novel, format::UtcTime{});
  const DescribeContext context = DescribeContext::of(binderWith({{"d1", "Opening"}}), novel);
  EXPECT_EQ(context.leaves(1), "scene");
  EXPECT_EQ(context.leaves(2), "scenes");
  EXPECT_EQ(context.titleOf("d1"), "Opening");
  // An unknown id gives nullopt, not an empty title, so a caller can tell the two apart.
  EXPECT_EQ(context.titleOf("d9"), std::nullopt);
  EXPECT_EQ(DescribeContext().titleOf("d1"), std::nullopt);
}

}  // namespace
}  // namespace tavro::editor
