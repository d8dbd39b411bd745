/*
 * Runs binder operations against a real project in a temporary folder and checks what they leave
 * behind. The fixture builds database, library, session and binder on one another, and open()
 * creates a project and opens it in the session. Operations go through the binder, usually run to
 * their end by await. Results are then read from the session's structure in memory, the structure
 * and text files on disk, and the notes of the snapshots taken on the way. Ids come from the
 * session's structure or the project summary, so helpers that look nodes up work only once a
 * project is open.
 */
#include "tavro/data/binder_repository.hpp"

#include "data_test_support.hpp"

#include <tavro_format/errors.hpp>
#include <tavro_platform/testing/fake_clock.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace tavro::data {
namespace {

using format::BinderNode;
using format::DocumentText;
using format::NodeKind;
using format::Paragraph;
using format::ParagraphKind;
using format::Run;
using format::SnapshotReason;
using format::Structure;
using format::StructureException;
using testing::await;
using ::testing::ElementsAre;
using testing::TempFolder;
namespace fs = std::filesystem;

// Builds one single-run paragraph per pair. The ids are chosen by the caller, which lets the merge
// test give two documents the same paragraph id.
DocumentText document(std::vector<std::pair<std::string, std::u16string>> paragraphs) {
  std::vector<Paragraph> list;
  for (auto& [id, text] : paragraphs) list.emplace_back(id, std::vector<Run>{Run{text}});
  return DocumentText(std::move(list));
}

// Titles come in binder order, so tests can check placement with ElementsAre. The id must be in
// the structure, as the result of find is used unchecked.
std::vector<std::string> childTitles(const Structure& s, const std::string& id) {
  std::vector<std::string> titles;
  for (const BinderNode& child : s.find(id)->children) titles.push_back(child.title);
  return titles;
}

// Opens no project by itself: a test calls open() first, and the last test leaves it out to see
// the operations refused.
class BinderRepositoryTest : public ::testing::Test {
 protected:
  // May be called again within one test: the session then moves to the new project, and summary,
  // from which firstScene() and exists() read, moves with it.
  void open(format::ProjectType type = format::ProjectType::novel) {
    summary = await(library.create("Book", type));
    await(session.open(summary));
  }
  // Needs an open project. Tests look nodes up again after each change rather than keep a pointer
  // or reference across it.
  const Structure& structure() { return session.current()->structure; }
  std::string draft() { return structure().draft().id; }
  // Looked up by position at each call, so it names another node once the draft's first child has
  // moved or gone. A test that trashes the chapter must keep its id beforehand.
  std::string chapter() { return structure().draft().children.front().id; }
  // Taken from the summary made at creation, not from the binder, so the id stays the same
  // wherever the document is moved, even to the trash.
  std::string firstScene() { return *summary.lastDocId; }
  // Snapshot notes, oldest first.
  std::vector<std::string> snapshotNotes() {
    std::vector<std::string> notes;
    // The list comes newest first, so inserting each note at the front turns it round. A snapshot
    // without a note still takes a place, as "-".
    for (const auto& manifest : await(session.folder().snapshots().list()))
      notes.insert(notes.begin(), manifest.note.value_or("-"));
    return notes;
  }
  bool exists(const std::string& path) { return fs::exists(summary.path + "/" + path); }
  // Works for nodes that have a text file, trashed ones included. A folder without a file must not
  // be passed, as the optional is dereferenced unchecked.
  DocumentText text(const std::string& id) { return await(session.folder().readText(*structure().find(id)->file)); }
  // Writes straight to the project folder, past the binder, so it adds no snapshot to the notes a
  // test compares.
  void write(const std::string& id, const DocumentText& doc) {
    await(session.folder().writeText(*structure().find(id)->file, doc));
  }

  // The order of these members matters: each is built from ones above it, and destruction runs the
  // other way, so the database is gone before the folder that holds its file is removed.
  TempFolder temp;
  AppDatabase database{temp / "tavro.sqlite"};
  platform::testing::FakeClock clock;
  ProjectRepository library{database, temp / "projects", clock};
  ProjectSession session{library};
  BinderRepository binder{session};
  ProjectSummary summary;
};

TEST(BinderTitlesTest, NextTitleCountsChildrenOfTheKindAndNumberedTitles) {
  BinderNode parent = BinderNode::make("p", NodeKind::draftRoot, "Draft");
  // Only a title of the exact word and a whole number counts: "Scene 99x" has a trailing letter
  // and "scene 50" a small initial, so neither lifts the result past 10.
  for (std::string title : {"Scene 1", "Scene 2", "Scene 7", "Scene 99x", "scene 50"}) {
    parent.children.push_back(BinderNode::make(title, NodeKind::text, title));
  }
  parent.children.push_back(BinderNode::make("f", NodeKind::folder, "Scene 9"));
  BinderNode empty = BinderNode::make("e", NodeKind::folder, "Empty");
  const Structure s({parent, empty});
  // Two candidates, the larger wins: five text children would give 6, but the highest numbered
  // title, the folder's "Scene 9", gives 10.
  EXPECT_EQ(BinderRepository::nextTitle(s, "p", "Scene", NodeKind::text), "Scene 10") << "a folder's title counts too";
  // No title here starts with "Chapter", so the count of folders alone decides: one folder, hence
  // 2.
  EXPECT_EQ(BinderRepository::nextTitle(s, "p", "Chapter", NodeKind::folder), "Chapter 2");
  EXPECT_EQ(BinderRepository::nextTitle(s, "e", "Scene", NodeKind::text), "Scene 1");
  // A parent that is not in the structure counts as empty rather than throwing.
  EXPECT_EQ(BinderRepository::nextTitle(s, "unknown", "Scene", NodeKind::text), "Scene 1");
}

TEST_F(BinderRepositoryTest, NewFoldersTakeTheTypesFolderWordAndHoldTheirFirstDocument) {
  struct Case {
    format::ProjectType type;
    std::string folder;
    std::string scene;
    std::string extension;
  };
  // The folder is numbered 2 because a new project's draft already holds one, while the document
  // is numbered 1 because it is counted inside the new, still empty folder.
  const Case cases[] = {{format::ProjectType::novel, "Chapter 2", "Scene 1", ".md"},
                        {format::ProjectType::screenplay, "Sequence 2", "Scene 1", ".fountain"},
                        {format::ProjectType::nonfiction, "Chapter 2", "Section 1", ".md"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(format::projectTypeWire(c.type)));
    open(c.type);
    // A title of spaces alone counts as none given, so the type's own word and number are used.
    // The snapshot note below carries that resolved title.
    auto created = await(binder.createFolderWithScene(draft(), "   "));
    const BinderNode* folder = structure().find(created.folderId);
    ASSERT_TRUE(folder);
    EXPECT_EQ(folder->kind, NodeKind::folder);
    EXPECT_EQ(folder->title, c.folder);
    ASSERT_EQ(folder->children.size(), 1u);
    const BinderNode& scene = folder->children[0];
    EXPECT_EQ(scene.id, created.sceneId);
    EXPECT_EQ(scene.title, c.scene);
    EXPECT_EQ(scene.status, "todo");
    EXPECT_EQ(*scene.file, "text/" + created.sceneId + c.extension);
    EXPECT_TRUE(exists(*scene.file));
    EXPECT_EQ(structure().draft().children.back().id, created.folderId);
    EXPECT_EQ(snapshotNotes().back(), "New " + c.folder);
  }
  // The project open here is the last of the loop. A title with words in it is kept, less the
  // spaces around it.
  auto named = await(binder.createFolderWithScene(draft(), "  Interlude "));
  EXPECT_EQ(structure().find(named.folderId)->title, "Interlude");
}

TEST_F(BinderRepositoryTest, CreateDocumentPlacesItAfterANodeAndStartsFromTheFoldersTemplate) {
  open();
  const std::string model = await(binder.createDocument(chapter(), std::nullopt, "Model"));
  write(model, document({{"aaaaaa", u"Dear diary,"}, {"bbbbbb", u"Today"}}));
  await(binder.setTemplate(chapter(), model));
  EXPECT_EQ(structure().find(chapter())->templateId, model);

  // No parent is given: it is taken from the node to insert after. The chapter holds "Scene 1" and
  // "Model", so two documents make the new one "Scene 3", although it stands second.
  const std::string added = await(binder.createDocument(std::nullopt, firstScene()));
  EXPECT_THAT(childTitles(structure(), chapter()), ElementsAre("Scene 1", "Scene 3", "Model"))
      << "right after the node, numbered past the two documents";
  const BinderNode* node = structure().find(added);
  EXPECT_EQ(node->status, "todo");
  EXPECT_EQ(text(added), text(model)) << "paragraph ids included";

  // With neither parent nor node the document goes to the end of the draft. Numbering is per
  // parent: the draft's only other child is a folder, so this is "Scene 1" again.
  const std::string inDraft = await(binder.createDocument());
  EXPECT_EQ(structure().draft().children.back().id, inDraft);
  EXPECT_EQ(structure().find(inDraft)->title, "Scene 1");
  EXPECT_TRUE(text(inDraft).empty()) << "the draft has no template";

  await(binder.setTemplate(chapter(), std::nullopt));
  EXPECT_FALSE(structure().find(chapter())->templateId);
  EXPECT_THAT(snapshotNotes(),
              ElementsAre("New Model", "Template for new pages", "New Scene 3", "New Scene 1", "No template"));
}

TEST_F(BinderRepositoryTest, RefusedPlacesThrowAndLeaveTheBinderAsItWas) {
  open();
  // A copy, not a reference, so that it still holds the old state when compared below.
  const Structure before = structure();
  EXPECT_THAT([&] { await(binder.createDocument(std::nullopt, draft())); },
              ::testing::ThrowsMessage<StructureException>(::testing::HasSubstr("Cannot insert next to a root")));
  EXPECT_THAT([&] { await(binder.createDocument("nowhere")); },
              ::testing::ThrowsMessage<StructureException>(::testing::HasSubstr("No parent nowhere")));
  EXPECT_THAT([&] { await(binder.trash({draft()})); },
              ::testing::ThrowsMessage<StructureException>(::testing::HasSubstr("Cannot trash a root")));
  EXPECT_THAT([&] { await(binder.rename("nowhere", "X")); },
              ::testing::ThrowsMessage<StructureException>(::testing::HasSubstr("No node nowhere")));
  EXPECT_EQ(structure(), before);
  EXPECT_EQ(await(session.folder().readStructure()), before);
  // A refused change leaves no snapshot either, so History gains no entry for something that never
  // happened.
  EXPECT_TRUE(snapshotNotes().empty());
}

// A new scene or folder refused as the binder is changed (its title longer
// than a node opens with) writes no text file for it.
TEST_F(BinderRepositoryTest, ARefusedNewDocumentOrFolderWritesNoText) {
  open();
  // One character past the bound, the shortest title that must be refused.
  const std::string tooLong(platform::kMaxParagraphLength + 1, 'w');
  // Names are compared rather than counted, so a file swapped for another would be noticed too.
  auto texts = [&] {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(summary.path + "/text")) names.insert(entry.path().filename());
    return names;
  };
  const std::set<std::string> before = texts();
  const std::pair<const char*, std::function<void()>> refused[] = {
      {"new scene", [&] { await(binder.createDocument(chapter(), std::nullopt, tooLong)); }},
      {"new folder", [&] { await(binder.createFolderWithScene(draft(), tooLong)); }},
  };
  for (const auto& [name, create] : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(create(), format::NodeTextTooLongException);
    EXPECT_EQ(texts(), before);
  }
  // Memory and disk still agree, so the refusals did not change one without the other.
  EXPECT_EQ(await(session.folder().readStructure()), structure());
}

TEST_F(BinderRepositoryTest, MovesKeepTheirOrderRules) {
  open();
  const std::string a = firstScene();
  const std::string b = await(binder.createDocument(chapter(), std::nullopt, "B"));
  const std::string c = await(binder.createDocument(chapter(), std::nullopt, "C"));
  // The index counts places before the node is taken out: from "Scene 1", B, C, index 2 means in
  // front of C, which leaves it second rather than last.
  await(binder.reorder(a, 2));
  EXPECT_THAT(childTitles(structure(), chapter()), ElementsAre("B", "Scene 1", "C"));
  await(binder.moveUp(c));
  EXPECT_THAT(childTitles(structure(), chapter()), ElementsAre("B", "C", "Scene 1"));

  // The chapter and its document both selected: the document, moved after
  // the chapter, ends directly under the target; the target itself stays.
  const auto target = await(binder.createFolderWithScene(draft(), "Target"));
  await(binder.moveMany({b, chapter(), target.folderId}, target.folderId));
  const BinderNode* moved = structure().find(target.folderId);
  std::vector<std::string> titles;
  for (const BinderNode& child : moved->children) titles.push_back(child.title);
  // "Scene 1" is the target's own first document, not the one moved above, which stays inside
  // "Chapter 1". B follows the chapter although it was given first.
  EXPECT_THAT(titles, ElementsAre("Scene 1", "Chapter 1", "B"));
  // The note counts the ids given, including the target that did not move.
  EXPECT_EQ(snapshotNotes().back(), "Move 3 items");
}

TEST_F(BinderRepositoryTest, TrashingAFolderAndItsDocumentKeepsTheDocumentInside) {
  open();
  // Kept before the trashing: afterwards "Loose" is the draft's first child, and chapter() would
  // name that instead.
  const std::string folder = chapter();
  const std::string other = await(binder.createDocument(draft(), std::nullopt, "Loose"));
  // An unknown id among several is passed over, where renaming an unknown node throws. It still
  // counts in the note, hence 3.
  await(binder.trash({firstScene(), folder, "unknown"}));
  const BinderNode& trash = structure().trash();
  ASSERT_EQ(trash.children.size(), 1u);
  EXPECT_EQ(trash.children[0].id, folder);
  EXPECT_EQ(trash.children[0].children[0].id, firstScene());
  EXPECT_EQ(snapshotNotes().back(), "Move 3 to Trash");

  await(binder.trash({other}));
  await(binder.putBack(other));
  EXPECT_EQ(structure().draft().children.back().id, other);
  EXPECT_FALSE(structure().find(other)->trashedFrom);
  EXPECT_EQ(snapshotNotes().back(), "Put back");
}

TEST_F(BinderRepositoryTest, EmptyTrashWritesTheBinderFirstThenDeletesOnlyFilesNoNodeStillNames) {
  open();
  await(binder.emptyTrash());
  EXPECT_THAT(snapshotNotes(), ElementsAre("Empty trash")) << "even with nothing to delete";

  const std::string gone = await(binder.createDocument(draft(), std::nullopt, "Gone"));
  // The path is read now because the node that names it is gone after the trash is emptied.
  const std::string gonePath = *structure().find(gone)->file;
  // A damaged binder may name one file twice; the node outside keeps it.
  BinderNode twin = BinderNode::make("twin0001", NodeKind::text, "Twin");
  twin.file = *structure().find(firstScene())->file;
  // Inserted through the session rather than the binder, whose createDocument would give the new
  // node a file of its own.
  await(session.mutateStructure([twin](const Structure& s) { return s.insert(twin, s.draft().id); },
                                SnapshotReason::structure));
  await(binder.trash({gone, firstScene()}));
  await(binder.emptyTrash());
  EXPECT_TRUE(structure().trash().children.empty());
  EXPECT_FALSE(exists(gonePath));
  EXPECT_TRUE(exists(*twin.file));
  EXPECT_TRUE(await(session.folder().readStructure()).trash().children.empty());
  // The snapshot before emptying still holds the deleted document.
  auto snapshots = await(session.folder().snapshots().list());
  // The first in the list is the newest, here the one taken by the second emptying.
  EXPECT_EQ(snapshots[0].reason, SnapshotReason::emptyTrash);
  EXPECT_TRUE(snapshots[0].files.contains(gonePath));
}

TEST_F(BinderRepositoryTest, MergeJoinsDocumentsWithSceneBreaksAndFreshIdsForRepeats) {
  open();
  const std::string first = firstScene();
  const std::string empty = await(binder.createDocument(chapter(), std::nullopt, "Empty"));
  const std::string third = await(binder.createDocument(chapter(), std::nullopt, "Third"));
  write(first, document({{"aaaaaa", u"One"}, {"bbbbbb", u"Two"}}));
  write(third, document({{"aaaaaa", u"Three"}, {"cccccc", u"Four"}}));
  // Counted after the set-up, as creating the documents took snapshots of its own.
  const auto snapshotsBefore = snapshotNotes().size();

  // Given out of order, with a folder without a file among them.
  EXPECT_EQ(await(binder.merge({third, chapter(), empty, first})), first);
  const DocumentText merged = text(first);
  const auto& paragraphs = merged.paragraphs();
  // Two paragraphs from the first document, one break and two from the third make five. The
  // third's "aaaaaa" is already taken and gets a fresh id, while its "cccccc" is free and stays.
  ASSERT_EQ(paragraphs.size(), 5u);
  EXPECT_EQ(paragraphs[0].id(), "aaaaaa");
  EXPECT_EQ(paragraphs[1].id(), "bbbbbb");
  EXPECT_EQ(paragraphs[2].kind(), ParagraphKind::sceneBreak) << "one break: the empty document adds none";
  EXPECT_EQ(paragraphs[3].plainText(), u"Three");
  EXPECT_NE(paragraphs[3].id(), "aaaaaa");
  EXPECT_EQ(paragraphs[4].id(), "cccccc");
  EXPECT_EQ(merged.ids().size(), 5u);

  EXPECT_THAT(childTitles(structure(), structure().trash().id), ElementsAre("Empty", "Third"));
  EXPECT_TRUE(exists(*structure().find(third)->file)) << "trashed documents keep their files";
  auto notes = snapshotNotes();
  EXPECT_EQ(notes.size(), snapshotsBefore + 1) << "one snapshot, before the write";
  // Unlike the note for a move, this counts documents: four ids were given, and the folder is left
  // out.
  EXPECT_EQ(notes.back(), "Merge 3 documents");

  EXPECT_THAT(
      [&] {
        // Without the folder only one document remains, too few to merge, and no snapshot is taken
        // for the attempt.
        await(binder.merge({first, chapter()}));
      },
      ::testing::ThrowsMessage<StructureException>(::testing::HasSubstr("Select two or more documents to merge")));
  EXPECT_EQ(snapshotNotes().size(), snapshotsBefore + 1);
}

TEST_F(BinderRepositoryTest, SplitKeepsTheFirstPartAndAddsTheRestAfterIt) {
  open();
  const std::string scene = firstScene();
  await(binder.update(
      scene,
      [](const BinderNode& n) {
        BinderNode changed = n;
        changed.status = "draft";
        return changed;
      },
      "Status", false));
  EXPECT_TRUE(snapshotNotes().empty()) << "update told not to snapshot";

  const std::string added =
      await(binder.split(scene, document({{"aaaaaa", u"Before"}}), document({{"bbbbbb", u"After"}})));
  EXPECT_THAT(childTitles(structure(), chapter()), ElementsAre("Scene 1", "Scene 2"));
  EXPECT_EQ(structure().find(added)->status, "draft");
  EXPECT_EQ(text(scene).plainText(), u"Before");
  EXPECT_EQ(text(added).plainText(), u"After");
  EXPECT_THAT(snapshotNotes(), ElementsAre("Split Scene 1"));
  EXPECT_THROW(await(binder.split("nowhere", {}, {})), StructureException);
}

TEST_F(BinderRepositoryTest, AChangeWithoutANoteIsNamedByWhatItChanged) {
  open();
  const std::string scene = firstScene();
  using Change = std::function<BinderNode(const BinderNode&)>;
  const std::pair<Change, std::string> cases[] = {
      {[](const BinderNode& n) {
         BinderNode c = n;
         c.title = "Harbour at night";
         return c;
       },
       "Rename"},
      {[](const BinderNode& n) {
         BinderNode c = n;
         c.synopsis = "The ferry leaves.";
         return c;
       },
       "Synopsis"},
      {[](const BinderNode& n) {
         BinderNode c = n;
         c.status = "Draft";
         return c;
       },
       "Status"},
      {[](const BinderNode& n) {
         BinderNode c = n;
         c.label = "red";
         c.keepOutOfAi = true;
         return c;
       },
       "Info"},
  };
  std::vector<std::string> expected = snapshotNotes();
  // The changes pile up on the same scene, so each note must come from comparing with the node as
  // the previous case left it.
  for (const auto& [change, note] : cases) {
    await(binder.update(scene, change));
    expected.push_back(note);
  }
  EXPECT_EQ(snapshotNotes(), expected);
}

TEST_F(BinderRepositoryTest, NotesOfANodeAreReadEmptyUntilWritten) {
  open();
  // Reading notes that were never written gives an empty document instead of failing.
  EXPECT_TRUE(await(binder.readNotes(firstScene())).empty());
  await(binder.writeNotes(firstScene(), document({{"aaaaaa", u"Remember the key."}})));
  EXPECT_EQ(await(binder.readNotes(firstScene())).plainText(), u"Remember the key.");
  EXPECT_TRUE(exists("notes/" + firstScene() + ".md"));
  EXPECT_THAT(snapshotNotes(), ElementsAre("Notes"));
}

TEST_F(BinderRepositoryTest, ChangesIssuedTogetherAreAllKept) {
  open();
  // The tasks are all issued before the first is awaited, so a change worked out from a structure
  // read too early would overwrite another's.
  std::vector<platform::Task<std::string>> documents;
  for (int i = 0; i < 3; ++i) documents.push_back(binder.createDocument(chapter()));
  auto folder = binder.createFolderWithScene(draft(), "");
  auto renaming = binder.rename(firstScene(), "Opening");
  auto second = binder.createFolderWithScene(draft(), "");
  auto trashing = binder.trash({firstScene()});
  std::vector<std::string> ids;
  for (auto& task : documents) ids.push_back(await(std::move(task)));
  await(std::move(folder));
  await(std::move(renaming));
  await(std::move(second));
  await(std::move(trashing));

  const Structure onDisk = await(session.folder().readStructure());
  EXPECT_EQ(onDisk, structure());
  // The chapter began with "Scene 1", so the three documents count 2, 3 and 4. A shared stale
  // count would have named them all "Scene 2". The first scene is missing because it was trashed
  // last.
  EXPECT_THAT(childTitles(onDisk, chapter()), ElementsAre("Scene 2", "Scene 3", "Scene 4"))
      << "each new document saw the ones before it";
  EXPECT_THAT(childTitles(onDisk, draft()), ElementsAre("Chapter 1", "Chapter 2", "Chapter 3"));
  ASSERT_EQ(onDisk.trash().children.size(), 1u);
  EXPECT_EQ(onDisk.trash().children[0].title, "Opening") << "the rename was not undone by the trashing";
  // One revision for each change: three documents, two folders, one rename and one trashing.
  EXPECT_EQ(session.current()->revision, 7);
}

TEST_F(BinderRepositoryTest, EveryOperationNeedsAnOpenProject) {
  // The ids used here exist nowhere, yet the error is about the project: that check comes before
  // any lookup.
  EXPECT_THROW(await(binder.createDocument()), NoProjectOpen);
  EXPECT_THROW(await(binder.createFolderWithScene("x", "")), NoProjectOpen);
  EXPECT_THROW(await(binder.trash({"x"})), NoProjectOpen);
  EXPECT_THROW(await(binder.emptyTrash()), NoProjectOpen);
  EXPECT_THROW(await(binder.merge({"x", "y"})), NoProjectOpen);
  EXPECT_THROW(await(binder.readNotes("x")), NoProjectOpen);
  EXPECT_THROW(await(binder.writeNotes("x", {})), NoProjectOpen);
  // Gives its title directly rather than as a task, so there is nothing to await and the call
  // itself throws.
  EXPECT_THROW(binder.nextLeafTitle("x"), NoProjectOpen);
}

}  // namespace
}  // namespace tavro::data
