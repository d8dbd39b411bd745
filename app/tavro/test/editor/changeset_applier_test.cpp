/*
 * Applies change sets to projects on disk and compares the files, history rows and snapshots that
 * result with those before. Most tests follow one path: build items, apply them with their ids,
 * check the returned paths and the project, then undo and expect the first bytes back. Others make
 * a write fail, or change a file by hand at a chosen moment, and check what is kept and which item
 * is blamed. The project under test also acts as the applier's host and counts what it is told. A
 * second fixture does the same for ideas in the mind map.
 */
#include "changeset_test_project.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <nlohmann/json.hpp>

#include "tavro/editor/mark_file.hpp"
#include "tavro/editor/speaker_repository.hpp"
#include "tavro/editor/spoken_marks.hpp"

#include <functional>

namespace tavro::editor {
namespace {

using ::testing::ElementsAre;
using testing::insertItem;
using testing::TestProject;
using testing::textEdit;
using testing::waitUntilDone;
namespace fs = std::filesystem;

// Sets the location to codex itself, so that callers give just the operation; labelStatus below
// leaves its location at the default.
ChangesetItem codexEntry(std::string id, CodexEntryItem entry, std::string title) {
  return ChangesetItem{
      .id = std::move(id), .location = ChangeLocation::codex, .title = std::move(title), .detail = std::move(entry)};
}

// Status and label are optional, and an empty string is not the same as none:
// BinderChangesStageAfterContentAndResolveNames passes "" to clear a status.
ChangesetItem labelStatus(std::string id, std::vector<std::string> docIds, std::optional<std::string> status,
                          std::optional<std::string> label = std::nullopt) {
  return ChangesetItem{.id = std::move(id),
                       .title = "Scene",
                       .detail = LabelStatusItem{.docIds = std::move(docIds), .label = label, .status = status}};
}

// The applier takes the ids of the items to apply beside the change set; this selects them all.
std::set<std::string> idsOf(const Changeset& changeset) {
  std::set<std::string> ids;
  for (const ChangesetItem& item : changeset.items) ids.insert(item.id);
  return ids;
}

class ChangesetApplierTest : public ::testing::Test {
 protected:
  // The tests address the first paragraph of every one of these scenes as a00000. Paragraph ids
  // therefore repeat between documents, and an edit needs the document's id as well.
  void SetUp() override {
    a = project.addScene("Alpha", {u"The cat sat.", u"A quiet day."});
    b = project.addScene("Beta", {u"Cat and dog."});
    c = project.addScene("Gamma", {u"No cat here?"});
    project.addEntry("e1aaaaaa", "Ann", u"A tall woman.");
    project.addEntry("e2aaaaaa", "Bob", u"A short man.");
  }

  Changeset threeEdits() {
    return Changeset{.id = "0123456789",
                     .request = "Replace 'cat' with 'dog'",
                     .scope = "draft",
                     .items = {textEdit("i0", a, "Alpha", "a00000", "The cat sat.", u"The dog sat."),
                               textEdit("i1", b, "Beta", "a00000", "Cat and dog.", u"Dog and dog."),
                               textEdit("i2", c, "Gamma", "a00000", "No cat here?", u"No dog here?")}};
  }

  AppliedChangeset apply(const Changeset& changeset) {
    return waitUntilDone(applier.apply(changeset, idsOf(changeset)));
  }

  // The failure of applying, with the check that nothing was written.
  ChangesetApplyException failure(const Changeset& changeset) {
    // Taken before the apply, so files and snapshots are compared with the state at the call. The
    // history rows are expected to be empty outright, so this helper suits tests in which no
    // change set has been applied before.
    const auto before = project.files();
    const std::size_t snapshots = project.snapshots().size();
    try {
      apply(changeset);
    } catch (const ChangesetApplyException& error) {
      EXPECT_EQ(project.files(), before);
      EXPECT_EQ(project.snapshots().size(), snapshots);
      EXPECT_TRUE(project.rows().empty());
      return error;
    }
    ADD_FAILURE() << "the change set applied";
    // Reached only when the apply succeeded, which is already reported. The blank exception lets
    // the caller go on, and its comparisons of item and message then fail too.
    return ChangesetApplyException({}, "");
  }

  TestProject project;
  // Built from project, which therefore has to be declared above it and outlives it.
  ChangesetApplier applier{project.database(), project};
  std::string a, b, c;
};

TEST_F(ChangesetApplierTest, AppliesRecordsAndUndoesByteForByte) {
  const auto before = project.files();
  Changeset changeset = threeEdits();
  // The deletion is put in before the creation, yet the paths checked below end with the deleted
  // file: their order is not simply that of the items.
  changeset.items.push_back(
      codexEntry("d0", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "e2aaaaaa"}, "Bob"));
  changeset.items.push_back(codexEntry(
      "n0",
      CodexEntryItem{
          .op = CodexEntryOp::create, .entryId = "e3aaaaaa", .name = " Cleo ", .text = "Sharp.\n\n  \nKind."},
      "Cleo"));

  const AppliedChangeset applied = apply(changeset);
  // Three edits, one deletion and one creation: the count is of items.
  EXPECT_EQ(applied.count, 5);
  EXPECT_THAT(applied.paths, ElementsAre("text/" + a + ".md", "text/" + b + ".md", "text/" + c + ".md",
                                         "codex/e3aaaaaa.md", "codex/e2aaaaaa.md"));
  EXPECT_TRUE(applied.aiMarks.empty());
  EXPECT_EQ(project.text("text/" + b + ".md").plainText(), u"Dog and dog.");
  EXPECT_FALSE(project.exists("codex/e2aaaaaa.md"));
  const format::CodexEntry cleo = format::CodexEntry::decode(project.file("codex/e3aaaaaa.md"), "codex/e3aaaaaa.md");
  EXPECT_EQ(cleo.name, "Cleo");
  EXPECT_EQ(cleo.body.plainText(), u"Sharp.\nKind.");
  // The item gave no colour, so the applier picked one for the new entry.
  EXPECT_TRUE(cleo.color.has_value());

  const std::vector<data::Changeset> rows = project.rows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].id, "0123456789");
  EXPECT_EQ(rows[0].source, "findReplace");
  EXPECT_EQ(rows[0].status, "applied");
  EXPECT_EQ(rows[0].projectId, project.projectId());
  const std::vector<format::SnapshotManifest> snapshots = project.snapshots();
  ASSERT_FALSE(snapshots.empty());
  // The row names the snapshot taken for this change set, which carries the request as its note.
  EXPECT_EQ(rows[0].snapshotId, snapshots.front().id);
  EXPECT_EQ(snapshots.front().reason, format::SnapshotReason::changeset);
  EXPECT_EQ(snapshots.front().note, "Replace 'cat' with 'dog'");

  const nlohmann::json record = nlohmann::json::parse(rows[0].itemsJson);
  ASSERT_EQ(record["items"].size(), 5u);
  EXPECT_EQ(record["items"][0]["id"], "i0");
  // The record keeps the state of each path after the apply: the SHA-256 of its bytes, or null for
  // a file the change set deleted.
  for (const std::string& path : applied.paths) {
    if (project.exists(path)) {
      EXPECT_EQ(record["after"][path], format::sha256Hex(format::bytesOf(project.file(path)))) << path;
    } else {
      EXPECT_TRUE(record["after"][path].is_null()) << path;
    }
  }
  // One notice for the whole set, not one for each item. There is no reload, because no item
  // touched the binder; a status change below does cause one.
  EXPECT_EQ(project.planChanges, 1);
  EXPECT_EQ(project.changeMarks, 1);
  EXPECT_EQ(project.reloads, 0);
  EXPECT_THAT(project.appliedRequests, ElementsAre("Replace 'cat' with 'dog'"))
      << "the request text, which the story steps match";

  EXPECT_TRUE(waitUntilDone(applier.canUndo("0123456789")));
  EXPECT_TRUE(waitUntilDone(applier.undo("0123456789")));
  EXPECT_EQ(project.files(), before);
  EXPECT_TRUE(waitUntilDone(project.folder().externalChanges()).empty()) << "the next save would keep them twice";
  EXPECT_EQ(project.rows()[0].status, "undone");
  EXPECT_EQ(project.undone, 1) << "the project is told, for views of its texts";
  // An undone change set cannot be undone again: the second call returns false, and the project is
  // not told a second time.
  EXPECT_FALSE(waitUntilDone(applier.canUndo("0123456789")));
  EXPECT_FALSE(waitUntilDone(applier.undo("0123456789")));
  EXPECT_EQ(project.undone, 1);
}

// A codex file another tool named otherwise ("codex/mara.md" holding
// e5aaaaaa): a replace, an AI change, a rename and a delete all meet that
// file, and none makes a second one under the id's name.
TEST_F(ChangesetApplierTest, ACodexEntryInAFileNamedOtherwiseIsChangedInThatFile) {
  const std::string mara = "codex/mara.md";
  project.editByHand(mara, "---\nid: e5aaaaaa\nname: Mara Vale\n---\nKeeps the light. <!-- p:c00000 -->\n");
  // Takes the hand-written file as known before the starting state is recorded, so the cases begin
  // without an outside change pending.
  waitUntilDone(project.folder().acknowledgeExternalChanges());
  const auto before = project.files();
  ChangesetItem replace = textEdit("x", a, "Mara Vale", "c00000", "Keeps the light.", u"Keeps the lamp.");
  replace.location = ChangeLocation::codex;
  // textEdit builds an edit of a scene, so location, document id and path are all replaced here. A
  // codex entry is named by its id behind "codex:", while the path is the file's real name.
  std::get<TextEditItem>(replace.detail).docId = "codex:e5aaaaaa";
  std::get<TextEditItem>(replace.detail).path = mara;

  struct Case {
    const char* name;
    ChangesetItem item;
    std::optional<std::string> named;  // the entry's name after, none when it is gone
    // Compared only when the entry still exists, so the deletion leaves it empty.
    std::u16string body;
  };
  const std::vector<Case> cases = {
      {"Replace", replace, "Mara Vale", u"Keeps the lamp."},
      {"Proposal",
       ChangesetItem{.id = "x",
                     .title = "Mara Vale",
                     .detail = CodexUpdateItem{"e5aaaaaa", "Keeps the lamp.", "Keeps the light."}},
       "Mara Vale", u"Keeps the lamp."},
      {"Rename",
       codexEntry("x", CodexEntryItem{.op = CodexEntryOp::update, .entryId = "e5aaaaaa", .name = "Mara Hale"},
                  "Mara Vale"),
       "Mara Hale", u"Keeps the light."},
      {"Delete", codexEntry("x", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "e5aaaaaa"}, "Mara Vale"),
       std::nullopt, u""},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.name);
    // The ids run from 0123456780 to 0123456783. They must differ, since a change set is applied
    // once by its id.
    const Changeset changeset{.id = "012345678" + std::to_string(i), .items = {c.item}};
    const AppliedChangeset applied = apply(changeset);
    EXPECT_THAT(applied.paths, ElementsAre(mara));
    // Covers both outcomes: the file must remain for the first three cases and be gone for the
    // deletion.
    ASSERT_EQ(project.exists(mara), c.named.has_value());
    if (c.named) {
      const format::CodexEntry after = format::CodexEntry::decode(project.file(mara), mara);
      EXPECT_EQ(after.name, *c.named);
      EXPECT_EQ(after.body.plainText(), c.body);
    }
    EXPECT_FALSE(project.exists("codex/e5aaaaaa.md"));
    EXPECT_TRUE(waitUntilDone(applier.undo(changeset.id)));
    // Also what lets the cases share one project: each starts from the bytes the one before gave
    // back.
    EXPECT_EQ(project.files(), before);
  }
}

// Files as other editors write them hold no paragraph ids, or ids for all
// but a paragraph added since: the ids read when the change set was made
// are still the paragraphs' ids when it is applied.
TEST_F(ChangesetApplierTest, AppliesToParagraphsReadWithoutIds) {
  struct Case {
    const char* name;
    std::string file;
    // Counted from 0 in the document as read; each case here edits its second paragraph.
    std::size_t edited;  // the paragraph the change set edits
    std::u16string replacement;
    std::u16string after;  // the plain text of the document once applied
  };
  const Case cases[] = {
      {"PlainMarkdown", "Tom was here.\n\nTom left.\n", 1, u"Ann left.", u"Tom was here.\nAnn left."},
      {"AppendedToIds", "The cat sat. <!-- p:a00000 -->\n\nTom left.\n", 1, u"Ann left.", u"The cat sat.\nAnn left."},
      {"TheSecondOfTwoEqual", "Tom left.\n\nTom left.\n", 1, u"Ann left.", u"Tom left.\nAnn left."},
  };
  const std::string path = "text/" + a + ".md";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    project.editByHand(path, c.file);
    // Reads the file as the maker of a change set would. The edited paragraph has no id in the
    // file, so this one was given on reading, and the apply, which reads the file again, has to
    // arrive at the same id.
    const format::Paragraph found = project.text(path).paragraphs()[c.edited];
    const Changeset changeset{
        .id = c.name,
        .items = {textEdit("i0", a, "Alpha", found.id(), platform::toUtf8(found.plainText()), c.replacement)}};
    const AppliedChangeset applied = apply(changeset);
    EXPECT_EQ(applied.count, 1);
    const format::DocumentText written = project.text(path);
    // With two equal paragraphs the words alone cannot tell which is meant. Only the second may
    // become "Ann left."; a search by text would have changed the first.
    EXPECT_EQ(written.plainText(), c.after);
    // The id given on reading is kept once the file is written, although the paragraph's words are
    // new.
    EXPECT_EQ(written.paragraphs()[c.edited].id(), found.id());
  }
}

// A change set's text edit carries the speaker and spoken marks of its
// paragraph with their words, and its undo puts them back where they were.
TEST_F(ChangesetApplierTest, MarksFollowTheirWordsThroughAnEditAndBackThroughItsUndo) {
  // Offsets count from 0 and the end is exclusive: in "The cat sat." the word "cat" is 4 to 7 and
  // "sat." is 8 to 12.
  const SpeakerSpan sat{"a00000", 8, 12, "e1aaaaaa"};  // "sat."
  const SpokenSpan cat{"a00000", 4, 7, u"kat", std::nullopt, std::nullopt};
  waitUntilDone(project.folder().writeMetaJson("speakers", nlohmann::json{{"documents", {{a, {sat.toJson()}}}}}));
  waitUntilDone(project.folder().writeMetaJson("spoken", nlohmann::json{{"documents", {{a, {cat.toJson()}}}}}));
  const auto before = project.files();

  const Changeset changeset{.id = "0123456789",
                            .request = "Replace 'cat' with 'lynx'",
                            .items = {textEdit("i0", a, "Alpha", "a00000", "The cat sat.", u"The lynx sat.")}};
  const AppliedChangeset applied = apply(changeset);
  // The two mark files belong to the change set like the scene itself, so its undo has to restore
  // them as well.
  EXPECT_THAT(applied.paths, ElementsAre("text/" + a + ".md", "meta/speakers.json", "meta/spoken.json"));
  const auto speakers = SpeakerRepository::decodeAll(nlohmann::json::parse(project.file("meta/speakers.json")));
  // "lynx" is one character longer than "cat", so the mark behind it moves by one, from 8 to 12 to
  // 9 to 13.
  EXPECT_THAT(speakers.at(a), ElementsAre(SpeakerSpan{"a00000", 9, 13, "e1aaaaaa"}));
  const auto spoken = mark_file::decode<SpokenSpan>(nlohmann::json::parse(project.file("meta/spoken.json"))).at(a);
  ASSERT_EQ(spoken.size(), 1u);
  // The mark on the replaced word keeps its start at 4 and grows to 8, the end of "lynx".
  EXPECT_EQ(std::pair(spoken[0].start, spoken[0].end), std::pair(4, 8)) << "over the word that replaced its own";

  EXPECT_TRUE(waitUntilDone(applier.undo("0123456789")));
  EXPECT_EQ(project.files(), before);
}

// A scene of many paragraphs with an item for most of them, given out of
// their order, and paragraphs put in after edited ones, twice after one of
// them and at the very start: every change lands where a walk through the
// document would put it, the file is written once, and undo gives its bytes
// back.
TEST_F(ChangesetApplierTest, ManyItemsOverOneSceneLandInPlaceInOneWrite) {
  constexpr int kParagraphs = 400;
  auto line = [](int i) { return "Line " + std::to_string(i) + " of words."; };
  std::vector<std::u16string> texts;
  for (int i = 0; i < kParagraphs; ++i) texts.push_back(platform::toUtf16(line(i)));
  const std::string scene = project.addScene("Long", texts);
  const std::string path = "text/" + scene + ".md";
  const auto before = project.files();
  const format::DocumentText read = project.text(path);
  auto idOf = [&](int i) { return read.paragraphs()[i].id(); };
  // Leaves out 3, 8, 13 and so on: 80 of the 400 paragraphs stay as they are, so edits have to
  // skip over untouched text.
  auto edited = [](int i) { return i % 5 != 3; };

  Changeset changeset{.id = "many"};
  for (int step = 0; step < kParagraphs; ++step) {
    // Steps 0, 1 and 2 give 0, 7 and 14, and step 58 wraps round to 6.
    const int i = step * 7 % kParagraphs;  // 7 and 400 share no factor: every paragraph once, out of order
    if (!edited(i)) continue;
    std::string after = line(i);
    after.replace(after.find("words"), 5, "WORDS");
    changeset.items.push_back(
        textEdit("e" + std::to_string(i), scene, "Long", idOf(i), line(i), platform::toUtf16(after)));
    // A multiple of 10 leaves 0 when divided by 5, so the skip above never drops one of these: 40
    // paragraphs are put in, each after a paragraph that is edited as well.
    if (i % 10 == 0) {
      changeset.items.push_back(
          insertItem("n" + std::to_string(i), scene, idOf(i), {"After " + std::to_string(i) + "."}, false));
    }
  }
  // Goes after the same paragraph as "n10", which the loop has already added. An insertion lands
  // directly behind its anchor, so this later one pushes the earlier one down.
  changeset.items.push_back(insertItem("second", scene, idOf(10), {"Second after 10."}, false));
  // Without an anchor the text goes before the first paragraph.
  changeset.items.push_back(insertItem("start", scene, std::nullopt, {"At the start."}, false));
  // Creating the scene wrote the file too; clearing the record leaves just the writes of the apply
  // to count.
  project.backend().writesOf.clear();
  apply(changeset);

  // Built by a plain walk in document order, independent of the order of the items. Every later
  // line brings its own line break in front, so this first one has none.
  std::u16string expected = u"At the start.";
  for (int i = 0; i < kParagraphs; ++i) {
    std::string text = line(i);
    if (edited(i)) text.replace(text.find("words"), 5, "WORDS");
    expected += u"\n" + platform::toUtf16(text);
    // Before "After 10.", as the later insertion stands nearer to the anchor.
    if (i == 10) expected += u"\nSecond after 10.";
    if (i % 10 == 0) expected += u"\nAfter " + platform::toUtf16(std::to_string(i)) + u".";
  }
  const format::DocumentText written = project.text(path);
  EXPECT_EQ(written.plainText(), expected);
  // Index 1, because the paragraph put in at the start now holds index 0.
  EXPECT_EQ(written.paragraphs()[1].id(), idOf(0)) << "an edited paragraph keeps its id";
  EXPECT_EQ(written.ids().size(), written.paragraphs().size()) << "every paragraph put in has an id of its own";
  EXPECT_EQ(project.backend().writesOf[path], 1);

  EXPECT_TRUE(waitUntilDone(applier.undo("many")));
  EXPECT_EQ(project.files(), before);
}

TEST_F(ChangesetApplierTest, UndoIsRefusedOnlyWhenATouchedFileChanged) {
  Changeset changeset = threeEdits();
  // Drops the edit of Gamma, so that Gamma is a file the change set did not touch.
  changeset.items.pop_back();
  apply(changeset);
  // A hand edit elsewhere in the project must not block the undo; only the files the change set
  // touched count.
  project.editByHand("text/" + c + ".md", "Gamma was edited by hand.\n");
  EXPECT_TRUE(waitUntilDone(applier.canUndo(changeset.id)));

  const std::string touched = "text/" + b + ".md";
  const std::string edited = project.file(touched) + "More.\n";
  project.editByHand(touched, edited);
  EXPECT_FALSE(waitUntilDone(applier.canUndo(changeset.id)));
  // A refusal is a false result, not an exception. The hand-edited text stays, and the row remains
  // "applied".
  EXPECT_FALSE(waitUntilDone(applier.undo(changeset.id)));
  EXPECT_EQ(project.file(touched), edited);
  EXPECT_EQ(project.rows()[0].status, "applied");
  // An id without a row in the history gives false as well.
  EXPECT_FALSE(waitUntilDone(applier.canUndo("unknown")));
}

// A file the change set wrote that is gone, or one it deleted that is back,
// changed by hand as much as an edit: undoing would lose the author's work.
TEST_F(ChangesetApplierTest, UndoIsRefusedWhenATouchedFileWasDeletedOrRecreatedByHand) {
  struct Case {
    const char* name;
    // Gets the paths of both files and changes one of them; the other stays as the change set left
    // it, so that one change alone has to cause the refusal.
    std::function<void(TestProject&, const std::string& written, const std::string& deleted)> byHand;
  };
  const std::vector<Case> cases = {
      {"a written file deleted",
       [](TestProject& p, const std::string& written, const std::string&) { p.removeByHand(written); }},
      {"a deleted file re-created",
       [](TestProject& p, const std::string&, const std::string& deleted) {
         p.editByHand(deleted, "# Bob\n\nBack again.\n");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A project of its own for each case: the undo is refused, so nothing would bring a shared
    // project back to its start.
    TestProject fresh;
    const std::string scene = fresh.addScene("Alpha", {u"The cat sat."});
    fresh.addEntry("e2aaaaaa", "Bob", u"A short man.");
    ChangesetApplier undoer{fresh.database(), fresh};
    const Changeset changeset{
        .id = "0123456789",
        .request = "Replace 'cat' with 'dog'",
        .scope = "draft",
        .items = {textEdit("i0", scene, "Alpha", "a00000", "The cat sat.", u"The dog sat."),
                  codexEntry("d0", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "e2aaaaaa"}, "Bob")}};
    waitUntilDone(undoer.apply(changeset, idsOf(changeset)));
    // Shows that the undo was possible up to here, so the refusal below comes from the hand
    // change.
    ASSERT_TRUE(waitUntilDone(undoer.canUndo(changeset.id)));

    c.byHand(fresh, "text/" + scene + ".md", "codex/e2aaaaaa.md");
    // Recorded after the hand change: the refused undo must leave even the half it could have
    // restored as it is.
    const auto byHand = fresh.files();
    EXPECT_FALSE(waitUntilDone(undoer.canUndo(changeset.id)));
    EXPECT_FALSE(waitUntilDone(undoer.undo(changeset.id)));
    EXPECT_EQ(fresh.files(), byHand);
    EXPECT_EQ(fresh.rows()[0].status, "applied");
  }
}

TEST_F(ChangesetApplierTest, AFailedWriteLeavesEveryFileAsItWasAndBlamesItsItem) {
  const auto before = project.files();
  // The second content write fails. Alpha has been written by then and has to be put back, and
  // Beta is the file that item i1 wanted to change.
  project.backend().failContentWrite(2);
  try {
    apply(threeEdits());
    FAIL() << "the change set applied";
  } catch (const ChangesetApplyException& error) {
    EXPECT_EQ(error.item().id, "i1");
    // Only the beginning is compared, because the message goes on after the scene's id.
    EXPECT_THAT(error.message(), ::testing::StartsWith("a file could not be written (disk full writing text/" + b));
    EXPECT_THAT(error.what(), ::testing::StartsWith("Could not apply \"Beta\": a file could not be written"));
  }
  EXPECT_EQ(project.files(), before);
  EXPECT_TRUE(project.rows().empty());
  // The project is not told of a request that did not take effect.
  EXPECT_TRUE(project.appliedRequests.empty());
}

// Another program rewrites a scene after the Apply read it and before it
// writes it: the Apply writes nothing over it, puts back what it wrote, and
// says which file changed.
TEST_F(ChangesetApplierTest, AFileChangedSinceTheApplyReadItIsNotWrittenOver) {
  const std::string beta = "text/" + b + ".md";
  const std::string outside = "Cat and dog, and a third.\n";
  // Runs as Alpha is being written, when Beta has been read but not yet written. An apply that
  // checked its files just once, at the start, would miss this change.
  project.backend().onContentWrite = [&](const std::string& path) {
    if (path.starts_with("text/" + a)) project.editByHand(beta, outside);
  };
  // The starting files with Beta exchanged for the outside text: Alpha must be back at its old
  // bytes, and Beta must not be.
  auto expected = project.files();
  expected[beta] = outside;
  try {
    apply(threeEdits());
    FAIL() << "the change set applied";
  } catch (const ChangesetApplyException& error) {
    EXPECT_EQ(error.item().id, "i1");
    EXPECT_EQ(error.message(), "a file could not be written (" + beta + " changed since it was read)");
  }
  EXPECT_EQ(project.files(), expected) << "the other program's text kept, the rest as it was";
  EXPECT_TRUE(project.rows().empty());
}

// The disk stays full: the first file holds the new text and cannot be put
// back, so only the history can undo the change set.
TEST_F(ChangesetApplierTest, AFailedWriteWhoseRestoreFailsTooIsLeftToTheHistory) {
  const auto before = project.files();
  // With true the writes after the second fail as well, so the roll-back cannot restore Alpha.
  project.backend().failContentWrite(2, true);
  const Changeset changeset = threeEdits();
  try {
    apply(changeset);
    FAIL() << "the change set applied";
  } catch (const ChangesetAftermathException& error) {
    // A different exception from that of a clean roll-back, because files did change. No history
    // row was written, but applied() still describes the change set so that the caller knows what
    // may have been touched.
    EXPECT_FALSE(error.recorded());
    EXPECT_EQ(error.applied().id, changeset.id);
    // All three items of the set, although the second write already failed: the count does not
    // tell how many reached the disk.
    EXPECT_EQ(error.applied().count, static_cast<int>(changeset.items.size()));
    EXPECT_THAT(error.applied().paths, ::testing::Contains("text/" + a + ".md"));
    EXPECT_THAT(error.cause(), ::testing::StartsWith("disk full writing text/"));
  }
  EXPECT_NE(project.files(), before);
  EXPECT_TRUE(project.rows().empty());
  EXPECT_TRUE(project.appliedRequests.empty());
}

// A link, a pipe or a folder put in a scene's place once the Apply read it,
// before its snapshot: the Apply fails naming the scene and puts the other
// files back, and what stands in the scene's place stays there: the
// roll-back deleted a link, so that the scene opened empty and typing
// wrote over it, and the write replaced a pipe.
TEST_F(ChangesetApplierTest, WhatStandsInAScenesPlaceDuringTheApplyStaysThere) {
  // Beside the project's folder, so the scene's real file leaves the project while something else
  // stands in its place.
  const fs::path outside = project.root().parent_path() / "outside.md";
  const fs::path scene = project.root() / ("text/" + b + ".md");
  const std::string alpha = project.file("text/" + a + ".md");
  for (const std::string kind : {"link", "pipe", "folder"}) {
    // Captures the loop's kind by reference, so it has to run within its own round of the loop.
    project.backend().beforeNextListing = [&] {
      fs::rename(scene, outside);
      // The link leads to the scene's own unchanged text. Reading through it shows no difference,
      // so only a look at the kind of file can tell that it was exchanged.
      if (kind == "link") fs::create_symlink(outside, scene);
      // Opening a pipe for reading normally waits until someone writes to it, so an apply that
      // just read the path again could hang here.
      if (kind == "pipe") {
        ASSERT_EQ(::mkfifo(scene.c_str(), 0600), 0);
      }
      if (kind == "folder") fs::create_directory(scene);
    };
    try {
      apply(threeEdits());
      // Does not leave the test as FAIL would, so the clean-up at the end of the round still runs.
      ADD_FAILURE() << "applied over the " << kind;
    } catch (const ChangesetApplyException& error) {
      EXPECT_EQ(error.item().id, "i1") << kind << ": " << error.what();
    }
    // symlink_status looks at the link itself; status would follow it and report the ordinary file
    // it leads to.
    EXPECT_TRUE(fs::exists(fs::symlink_status(scene))) << "the " << kind << " deleted";
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(scene)), kind == "link");
    EXPECT_EQ(fs::is_fifo(fs::symlink_status(scene)), kind == "pipe");
    EXPECT_EQ(fs::is_directory(fs::symlink_status(scene)), kind == "folder");
    EXPECT_EQ(project.file("text/" + a + ".md"), alpha) << kind;
    EXPECT_TRUE(project.rows().empty()) << kind;
    // Removes the link, not the file it leads to, and then moves the real scene back, so the next
    // kind starts from the same project.
    fs::remove(scene);
    fs::rename(outside, scene);
  }
}

TEST_F(ChangesetApplierTest, ItemsThatNoLongerFitFailBeforeAnythingIsWritten) {
  // Read before the extra scene is added; it serves only to get the id of the draft folder.
  format::Structure structure = project.structure();
  const std::string trashed = project.addScene("Trashed", {u"x"});
  // The scene stays in the binder but in the trash. That makes it differ from an id the binder
  // does not know, and the two have different messages below.
  waitUntilDone(project.folder().writeStructure(project.structure().trashNode(trashed)));
  const std::string draft = structure.draft().id;
  const std::string firstStatus = project.meta().statuses.front().id;
  const std::string tooLong =
      "a paragraph would hold more than 40,000 characters, more than Tavro lays out as one paragraph. Break the text "
      "into shorter paragraphs first";
  const std::string characterTooLong =
      "a paragraph would hold characters of more letters and marks than Tavro lays out in time: one of more than "
      "1,000 (a letter with as many accents over it), or many of hundreds each";
  std::string accented = "a";
  // The letter and 1,000 combining accents make 1,001 code points that show as one character, one
  // more than the limit.
  for (int i = 0; i < 1'000; ++i) accented += "\u0301";
  const std::string unshowable = "the text holds a NUL character (U+0000), which no text can show";

  struct Case {
    const char* name;
    std::vector<ChangesetItem> items;
    // Not always the last item: where a new entry takes a name that a later item would free, the
    // first is blamed.
    std::string failingItem;
    std::string message;
  };
  // Items are checked against the result of those before them. In SameParagraphTwice the first
  // edit leaves "The dog sat.", so the second no longer finds "The cat sat." and is the one
  // blamed. For the same reason a creation fails when the deletion that frees its name comes
  // later. Names are compared without regard to case: "ANN" meets "Ann".
  const std::vector<Case> cases = {
      {"GoneParagraph", {textEdit("x", a, "Alpha", "a00009", "", u"y")}, "x", "the paragraph is gone"},
      {"ChangedText",
       {textEdit("x", a, "Alpha", "a00000", "The cat sat", u"y")},
       "x",
       "the text changed since the search"},
      {"SameParagraphTwice",
       {textEdit("x", a, "Alpha", "a00000", "The cat sat.", u"The dog sat."),
        textEdit("y", a, "Alpha", "a00000", "The cat sat.", u"The cow sat.")},
       "y",
       "the text changed since the search"},
      {"PathOfAnotherDocument",
       {[&] {
         // The path names a real scene, but not the one the document id stands for; both have to
         // agree, or the edit would land in Beta.
         ChangesetItem item = textEdit("x", a, "Alpha", "a00000", "The cat sat.", u"y");
         std::get<TextEditItem>(item.detail).path = "text/" + b + ".md";
         return item;
       }()},
       "x",
       "the document is not at text/" + b + ".md"},
      {"PathOutsideTheProject",
       {[&] {
         // A path that leads out of the project's folder is refused with the same message as one
         // of another document.
         ChangesetItem item = textEdit("x", a, "Alpha", "a00000", "The cat sat.", u"y");
         std::get<TextEditItem>(item.detail).path = "../outside.md";
         return item;
       }()},
       "x",
       "the document is not at ../outside.md"},
      {"InsertAfterGoneParagraph", {insertItem("x", a, "a00009", {"New."}, false)}, "x", "the paragraph is gone"},
      {"GoneParagraphAfterChangesToItsDocument",
       {textEdit("w", a, "Alpha", "a00000", "The cat sat.", u"The dog sat."),
        insertItem("v", a, "a00000", {"New."}, false), textEdit("x", a, "Alpha", "a00009", "", u"y")},
       "x",
       "the paragraph is gone"},
      {"NothingToInsert", {insertItem("x", a, std::nullopt, {" \n\t", ""}, false)}, "x", "there is nothing to insert"},
      {"UpdateOfGoneEntry",
       {ChangesetItem{.id = "x", .title = "Zed", .detail = CodexUpdateItem{"e9aaaaaa", "New.", ""}}},
       "x",
       "the character or place is gone"},
      {"UpdateOfChangedEntry",
       {ChangesetItem{.id = "x", .title = "Ann", .detail = CodexUpdateItem{"e1aaaaaa", "New.", "A small woman."}}},
       "x",
       "the entry changed since"},
      {"BlankNewName",
       {codexEntry("x", CodexEntryItem{.op = CodexEntryOp::update, .entryId = "e1aaaaaa", .name = "  "}, "Ann")},
       "x",
       "the new name is empty"},
      {"CreateOverExisting",
       {codexEntry("x", CodexEntryItem{.op = CodexEntryOp::create, .entryId = "e1aaaaaa", .name = "Zoe"}, "Zoe")},
       "x",
       "that entry already exists"},
      {"CreateWithoutName",
       {codexEntry("x", CodexEntryItem{.op = CodexEntryOp::create, .entryId = "e5aaaaaa"}, "Zoe")},
       "x",
       "the new entry has no name"},
      {"CreateWithTakenName",
       {codexEntry("x", CodexEntryItem{.op = CodexEntryOp::create, .entryId = "e5aaaaaa", .name = "ANN"}, "Ann")},
       "x",
       "there is already a \u201CANN\u201D"},
      {"CreateBeforeTheDeletionThatFreesTheName",
       {codexEntry("x", CodexEntryItem{.op = CodexEntryOp::create, .entryId = "e5aaaaaa", .name = "bob"}, "Bob"),
        codexEntry("y", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "e2aaaaaa"}, "Bob")},
       "x",
       "there is already a \u201Cbob\u201D"},
      {"EntryIdThatIsNoFileName",
       {codexEntry("x", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "../project"}, "Ann")},
       "x",
       "the character or place is gone"},
      {"NoDocuments", {labelStatus("x", {}, firstStatus)}, "x", "no documents named"},
      {"UnknownStatus", {labelStatus("x", {a}, "Polished")}, "x", "there is no status \u201CPolished\u201D"},
      {"UnknownLabel", {labelStatus("x", {a}, std::nullopt, "Purple")}, "x", "there is no label \u201CPurple\u201D"},
      {"TrashedDocument", {labelStatus("x", {trashed}, firstStatus)}, "x", "\u201CTrashed\u201D no longer exists"},
      {"MissingDocument", {labelStatus("x", {"nothere1"}, firstStatus)}, "x", "that document no longer exists"},
      {"RootFolder", {labelStatus("x", {draft}, firstStatus)}, "x", "\u201CDraft\u201D is a top-level folder"},
      // One character past the longest paragraph the editor opens, each way an item writes one.
      {"EditPastTheLongestParagraph",
       {textEdit("x", a, "Alpha", "a00000", "The cat sat.", std::u16string(40'001, u'c'))},
       "x",
       tooLong},
      {"InsertPastTheLongestParagraph",
       {insertItem("x", a, "a00000", {"Short.\n" + std::string(40'001, 'c')}, false)},
       "x",
       tooLong},
      {"DescriptionPastTheLongestParagraph",
       {ChangesetItem{.id = "x",
                      .title = "Ann",
                      .detail = CodexUpdateItem{"e1aaaaaa", std::string(40'001, 'c'), "A tall woman."}}},
       "x",
       tooLong},
      {"NewEntryPastTheLongestParagraph",
       {codexEntry(
           "x",
           CodexEntryItem{
               .op = CodexEntryOp::create, .entryId = "e5aaaaaa", .name = "Zoe", .text = std::string(40'001, 'c')},
           "Zoe")},
       "x",
       tooLong},
      {"RenamedEntryPastTheLongestParagraph",
       {codexEntry("x",
                   CodexEntryItem{.op = CodexEntryOp::update,
                                  .entryId = "e1aaaaaa",
                                  .name = "Anna",
                                  .text = std::string(40'001, 'c'),
                                  .expected = "A tall woman."},
                   "Ann")},
       "x",
       tooLong},
      // Marks on a letter past the most one character may carry, each way an item writes them.
      {"EditPastTheLongestCharacter",
       {textEdit("x", a, "Alpha", "a00000", "The cat sat.", u"The ca" + std::u16string(1'000, u'\u0301'))},
       "x",
       characterTooLong},
      {"InsertPastTheLongestCharacter",
       {insertItem("x", a, "a00000", {"Short.\n" + accented}, false)},
       "x",
       characterTooLong},
      {"DescriptionPastTheLongestCharacter",
       {ChangesetItem{.id = "x", .title = "Ann", .detail = CodexUpdateItem{"e1aaaaaa", accented, "A tall woman."}}},
       "x",
       characterTooLong},
      // A NUL, which no shown text may hold, each way an item writes one.
      {"EditHoldingANul",
       {textEdit("x", a, "Alpha", "a00000", "The cat sat.", std::u16string(u"The cat\0 sat.", 14))},
       "x",
       unshowable},
      {"InsertHoldingANul",
       {insertItem("x", a, "a00000", {std::string("Short.\nj1\0 j2", 15)}, false)},
       "x",
       unshowable},
      {"DescriptionHoldingANul",
       {ChangesetItem{.id = "x",
                      .title = "Ann",
                      .detail = CodexUpdateItem{"e1aaaaaa", std::string("Tall\0.", 6), "A tall woman."}}},
       "x",
       unshowable},
      // A fitting item before the one that does not fit is not applied either.
      {"FittingEditBeforeOnePastTheLongest",
       {textEdit("w", b, "Beta", "a00000", "Cat and dog.", u"Dog and dog."),
        textEdit("x", a, "Alpha", "a00000", "The cat sat.", std::u16string(40'001, u'c'))},
       "x",
       tooLong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nothing is written or recorded when a case fails, so all cases can share one project and the
    // id "c".
    const ChangesetApplyException error = failure(Changeset{.id = "c", .items = c.items});
    EXPECT_EQ(error.item().id, c.failingItem);
    EXPECT_EQ(error.message(), c.message);
  }
}

TEST_F(ChangesetApplierTest, AParagraphAsLongAsTheLongestApplies) {
  // Exactly at the limit. The cases above fail at 40,001, so the limit itself is still allowed.
  const std::u16string longest(40'000, u'c');
  apply(Changeset{.id = "c", .items = {textEdit("x", a, "Alpha", "a00000", "The cat sat.", longest)}});
  EXPECT_EQ(project.text("text/" + a + ".md").paragraphs()[0].plainText(), longest);
}

TEST_F(ChangesetApplierTest, BinderChangesStageAfterContentAndResolveNames) {
  // Holds the name of the last status in the list. The item carries this name, while the structure
  // checked below holds the status's id, so the apply has to look it up.
  const std::string firstStatusName = project.meta().statuses.back().name;
  Changeset changeset{.id = "c",
                      .items = {labelStatus("s", {a, b}, firstStatusName),
                                textEdit("t", a, "Alpha", "a00000", "The cat sat.", u"Hi.")}};
  // The status change is listed first but applied second: text edits come before changes to the
  // binder, and structure.json is accordingly the last path.
  EXPECT_THAT(ChangesetApplier::applyOrder(changeset.items),
              ElementsAre(::testing::Field(&ChangesetItem::id, "t"), ::testing::Field(&ChangesetItem::id, "s")));
  const AppliedChangeset applied = apply(changeset);
  EXPECT_THAT(applied.paths, ElementsAre("text/" + a + ".md", "structure.json"));
  const format::Structure structure = project.structure();
  EXPECT_EQ(structure.find(a)->status, project.meta().statuses.back().id);
  EXPECT_EQ(structure.find(b)->status, project.meta().statuses.back().id);
  // A change to the binder makes the project reload once, which edits of text alone do not.
  EXPECT_EQ(project.reloads, 1);

  // An empty status clears the one that is set. It does so for the named document only: Beta keeps
  // the status from the first change set.
  apply(Changeset{.id = "d", .items = {labelStatus("s", {a}, "")}});
  EXPECT_EQ(project.structure().find(a)->status, std::nullopt);
  EXPECT_EQ(project.structure().find(b)->status, project.meta().statuses.back().id);
}

TEST_F(ChangesetApplierTest, InsertsParagraphsAndMarksOnlyAiWrittenOnes) {
  const std::string fresh = "text/fresh000.md";
  // Puts a scene into the binder without writing any text for it, so the insertion below starts
  // from a document with no paragraphs.
  format::Structure structure = project.structure();
  format::BinderNode node = format::BinderNode::make("fresh000", format::NodeKind::text, "Fresh");
  node.file = fresh;
  waitUntilDone(project.folder().writeStructure(structure.insert(node, structure.draft().id)));

  // The line break in a0 makes two paragraphs, and the spaces at its end are dropped. Deleting
  // "Bob" comes before creating "BOB"; in the other order the name would still be taken.
  Changeset changeset{
      .id = "ai-1",
      .source = ChangesetSource::ai,
      .items = {
          insertItem("a0", a, std::nullopt, {"First.\nSecond.  "}, true),
          insertItem("a1", a, "a00000", {"After the cat."}, false),
          insertItem("a2", "fresh000", std::nullopt, {"Only line."}, true),
          codexEntry("a3", CodexEntryItem{.op = CodexEntryOp::delete_, .entryId = "e2aaaaaa"}, "Bob"),
          codexEntry("a4", CodexEntryItem{.op = CodexEntryOp::create, .entryId = "e4aaaaaa", .name = "BOB"}, "BOB")}};
  // Marks the new codex entry as AI-written too, yet the marks below hold only the two scenes.
  changeset.items[4].ai = true;
  const AppliedChangeset applied = apply(changeset);

  const format::DocumentText alpha = project.text("text/" + a + ".md");
  EXPECT_EQ(alpha.plainText(), u"First.\nSecond.\nThe cat sat.\nAfter the cat.\nA quiet day.");
  EXPECT_EQ(project.text(fresh).plainText(), u"Only line.");
  ASSERT_EQ(applied.aiMarks.size(), 2u);
  // The two paragraphs of a0 at the top. The one from a1 has no mark although the change set comes
  // from the AI: the item's own flag decides, not the source.
  EXPECT_EQ(applied.aiMarks.at(a), (std::set<std::string>{alpha.paragraphs()[0].id(), alpha.paragraphs()[1].id()}));
  EXPECT_EQ(applied.aiMarks.at("fresh000").size(), 1u);
  EXPECT_EQ(format::CodexEntry::decode(project.file("codex/e4aaaaaa.md"), "codex/e4aaaaaa.md").name, "BOB");
  const nlohmann::json record = nlohmann::json::parse(project.rows()[0].itemsJson);
  // The history row lists the same two paragraphs of Alpha.
  EXPECT_EQ(record["aiText"][a].size(), 2u);
}

// An AI change set of paragraphs to add, which would land again if applied
// twice: applied once by its id, whether the second apply comes after the
// first has been recorded or while it still runs.
TEST_F(ChangesetApplierTest, AChangesetIsAppliedOnceByItsId) {
  const Changeset changeset{.id = "ai-once",
                            .source = ChangesetSource::ai,
                            .items = {insertItem("a0", a, "a00000", {"After the cat."}, true)}};
  for (const bool whileRunning : {false, true}) {
    SCOPED_TRACE(whileRunning ? "the second while the first runs" : "the second after the first");
    Changeset once = changeset;
    // Each round needs an id of its own, or the second round would be refused because of the
    // first.
    once.id += whileRunning ? "-running" : "-after";
    const std::size_t rows = project.rows().size();
    const std::size_t snapshots = project.snapshots().size();
    Task<AppliedChangeset> first = applier.apply(once, idsOf(once));
    // In the other round the first task is left unfinished here, so the second apply has to be
    // refused before any history row of the first can be relied on.
    if (!whileRunning) waitUntilDone(std::move(first));
    Task<AppliedChangeset> second = applier.apply(once, idsOf(once));
    EXPECT_THROW(waitUntilDone(std::move(second)), ChangesetAlreadyApplied);
    if (whileRunning) {
      // The refused second call does not disturb the first, which still finishes with its one
      // item.
      EXPECT_EQ(waitUntilDone(std::move(first)).count, 1);
    }
    // One row and one snapshot for two calls: the refused one takes no snapshot either.
    EXPECT_EQ(project.rows().size(), rows + 1);
    EXPECT_EQ(project.snapshots().size(), snapshots + 1);
  }
  // "After the cat." stands there twice because the two rounds had different ids, not because one
  // change set landed twice.
  EXPECT_EQ(project.text("text/" + a + ".md").plainText(),
            u"The cat sat.\nAfter the cat.\nAfter the cat.\nA quiet day.");
}

TEST_F(ChangesetApplierTest, WithoutAnOpenProjectEveryOperationFails) {
  project.closeProject();
  // A logic_error, not a ChangesetApplyException: no item is to blame when no project is open.
  EXPECT_THROW(waitUntilDone(applier.apply(threeEdits(), {"i0"})), std::logic_error);
  EXPECT_THROW(waitUntilDone(applier.canUndo("x")), std::logic_error);
  EXPECT_THROW(waitUntilDone(applier.undo("x")), std::logic_error);
}

}  // namespace
}  // namespace tavro::editor

namespace tavro::editor {
namespace {

// The title is copied from the text before the text is moved into the detail. Braced initialisers
// run in the order written, so the title must stay in front of the detail.
ChangesetItem newIdea(std::string id, std::string parentId, std::string ideaId, std::string text) {
  return ChangesetItem{
      .id = std::move(id),
      .location = ChangeLocation::mindMap,
      .title = text,
      .ai = true,
      .detail = MindMapEditItem{.parentId = std::move(parentId), .ideaId = std::move(ideaId), .text = std::move(text)}};
}

class MindMapChangesetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A root with one branch: the tests hang new ideas under m0000002 or the root m0000001.
    format::MindMapNode root{"m0000001", "The river", {}, {}};
    root.children.push_back({"m0000002", "Floods", {}, {}});
    waitUntilDone(project.folder().writeMindMap(root));
  }
  // Reads the map from disk at each call, so it sees what was written and not a copy in memory.
  // The id has to be in the map, since the node found is used without a check.
  std::vector<std::string> childrenOf(const std::string& id) {
    const auto root = waitUntilDone(project.folder().readMindMap());
    std::vector<std::string> texts;
    for (const auto& child : root->find(id)->children) texts.push_back(child.text);
    return texts;
  }

  TestProject project;
  // Refers to the project declared above it, so the two have to keep this order.
  ChangesetApplier applier{project.database(), project};
};

// New ideas go under the branch in order, one under another new idea,
// in one write of the map that undo takes back.
TEST_F(MindMapChangesetTest, IdeasAreAddedInOneWriteAndUndone) {
  const auto before = project.files();
  // g2 goes under m00000a1, which g1 creates in the same set, so a parent is looked up in the map
  // as changed so far. The spaces round "Spring melt" are trimmed.
  const Changeset changeset{.id = "ai-1",
                            .source = ChangesetSource::ai,
                            .request = "flesh out the branch",
                            .items = {newIdea("g0", "m0000002", "m00000a0", " Spring melt "),
                                      newIdea("g1", "m0000002", "m00000a1", "Broken levee"),
                                      newIdea("g2", "m00000a1", "m00000a2", "The mayor's promise")}};
  const AppliedChangeset applied = waitUntilDone(applier.apply(changeset, {"g0", "g1", "g2"}));
  EXPECT_THAT(applied.paths, ElementsAre("plan/mindmap.json"));
  EXPECT_THAT(childrenOf("m0000002"), ElementsAre("Spring melt", "Broken levee"));
  EXPECT_THAT(childrenOf("m00000a1"), ElementsAre("The mayor's promise"));
  // Three ideas, one notice: the plan is reported as changed once for the set.
  EXPECT_EQ(project.planChanges, 1);

  EXPECT_TRUE(waitUntilDone(applier.undo("ai-1")));
  EXPECT_EQ(project.files(), before);
}

TEST_F(MindMapChangesetTest, IdeasThatDoNotFitChangeNothing) {
  const auto before = project.files();
  // In each case the failing idea is the last of its list, which the check of the blamed item
  // relies on. The final case has a fitting idea first, which must not stay in the map when the
  // second finds no parent "m00000zz".
  const struct {
    const char* what;
    std::vector<ChangesetItem> items;
    std::string message;
  } cases[] = {
      {"a parent that is gone",
       {newIdea("g0", "m0000009", "m00000a0", "Drought")},
       "the idea it goes under is no longer there"},
      {"an id already in the map",
       {newIdea("g0", "m0000001", "m0000002", "Floods again")},
       "the idea is already in the mind map"},
      {"a blank text", {newIdea("g0", "m0000001", "m00000a0", "  ")}, "the idea has no text"},
      {"a later idea that fails",
       {newIdea("g0", "m0000001", "m00000a0", "Drought"), newIdea("g1", "m00000zz", "m00000a1", "Dust")},
       "the idea it goes under is no longer there"},
  };
  for (const auto& c : cases) {
    Changeset changeset{.id = "ai-2", .source = ChangesetSource::ai, .items = c.items};
    std::set<std::string> ids;
    for (const auto& item : c.items) ids.insert(item.id);
    try {
      waitUntilDone(applier.apply(changeset, ids));
      ADD_FAILURE() << c.what << " applied";
    } catch (const ChangesetApplyException& error) {
      EXPECT_EQ(error.message(), c.message) << c.what;
      EXPECT_EQ(error.item().id, c.items.back().id) << c.what;
    }
    // Compared after each case, so the cases can share one map: none may leave an idea behind for
    // the next.
    EXPECT_EQ(project.files(), before) << c.what;
  }
}

}  // namespace
}  // namespace tavro::editor
