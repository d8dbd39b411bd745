/*
 * Takes one open scene through a list of edits and, after each, compares the journal row and the
 * saved file with a fresh encoding of the editor's whole text. The edits share one editor and its
 * undo history, so each starts from what the one before it left. Within a round the journal is
 * checked first, on its own delay, and then the file after an explicit flush. A last edit is
 * journalled but not saved, and a second library over the same folder has to offer it as recovery.
 */
#include "../editor_bloc_fixture.hpp"

#include <tavro/editor/document_mapping.hpp>

#include <functional>

// The journal and the file are written block by block, with the bytes of
// paragraphs written before taken as they were: after every kind of edit
// they hold what encoding the whole document gives, and the journal still
// offers the newest text at the next start.
namespace tavro::bloc::testing {
namespace {

class EditorJournalBytesTest : public EditorBlocTest {
 protected:
  void SetUp() override {
    EditorBlocTest::SetUp();
    // Saved before the scene opens, so the editor loads this text. The edits name paragraphs up to
    // p0000026, which a much shorter text would not have.
    await(documents.save(scene, longText(30, u"Saved")));
    openScene(scene);
  }

  void run(std::vector<kit::RequestPtr> requests) {
    editor().execute(std::move(requests));
    platform::testing::runUntilIdle();
  }
  static kit::DocumentRange range(const char* fromNode, int from, const char* toNode, int to) {
    return kit::DocumentRange{{fromNode, from}, {toNode, to}};
  }
  int lengthOf(const char* node) { return editor().document().textNode(node)->text.length(); }

  // The text in the editor now, and what encoding it whole gives.
  format::DocumentText editorText() { return bloc.state().mapping->fromEditor(editor().document()); }
  std::string wholeEncoding() { return format::ProjectFolder::encodeText(path(scene), editorText()); }
  // Anything but exactly one row gives nullopt, which equals no expected string, so a missing or a
  // second row fails the comparison.
  std::optional<std::string> journalled() {
    const auto rows = journalRows();
    if (rows.size() != 1) return std::nullopt;
    return rows[0].content;
  }
};

struct Edit {
  const char* name;
  std::function<void()> apply;
};

TEST_F(EditorJournalBytesTest, journalAndFileHoldTheWholeEncodingAfterEachEdit) {
  // The order matters: an undo has to come right after the edit it reverts, and the redo right
  // after its undo.
  const std::vector<Edit> edits = {
      {"typing midway into a paragraph",
       [this] {
         run({std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{"p0000005", 3}, u"new ")});
       }},
      {"deleting across a paragraph boundary",
       [this] { run({std::make_shared<kit::DeleteContentRequest>(range("p0000007", 4, "p0000008", 6))}); }},
      {"making a stretch bold",
       [this] {
         run({std::make_shared<kit::ToggleAttributionsRequest>(range("p0000010", 0, "p0000010", 5),
                                                               kit::AttributionSet{kit::named("bold")})});
       }},
      {"taking the italics off a paragraph",
       [this] {
         run({std::make_shared<kit::ToggleAttributionsRequest>(range("p0000014", 0, "p0000014", lengthOf("p0000014")),
                                                               kit::AttributionSet{kit::named("italics")})});
       }},
      {"splitting a paragraph",
       [this] {
         run({std::make_shared<kit::SplitParagraphRequest>(kit::DocumentPosition{"p0000012", 5}, "split001")});
       }},
      {"joining two paragraphs",
       [this] {
         // From the end of one paragraph to the start of the next: the range holds no characters,
         // only the boundary.
         run({std::make_shared<kit::DeleteContentRequest>(range("p0000015", lengthOf("p0000015"), "p0000016", 0))});
       }},
      {"making a paragraph a heading",
       [this] {
         run({std::make_shared<kit::ChangeBlockTypeRequest>(
             "p0000018", kit::named(editor::blockTypeFor(format::ParagraphKind::heading1)))});
       }},
      {"undoing the heading",
       [this] {
         // Undo goes through the bloc as an event, so the loop is drained before the caller
         // encodes the result.
         bloc.add(EditorUndoRequested{});
         platform::testing::runUntilIdle();
       }},
      {"deleting several paragraphs",
       [this] { run({std::make_shared<kit::DeleteContentRequest>(range("p0000019", 2, "p0000026", 3))}); }},
      {"undoing the deletion",
       [this] {
         bloc.add(EditorUndoRequested{});
         platform::testing::runUntilIdle();
       }},
      {"redoing it",
       [this] {
         bloc.add(EditorRedoRequested{});
         platform::testing::runUntilIdle();
       }},
      {"deleting everything",
       [this] {
         // Read when the edit runs, after the earlier ones, and copied before the request changes
         // the list of nodes.
         const std::string last = editor().document().nodes().back()->id;
         run({std::make_shared<kit::DeleteContentRequest>(range("p0000000", 0, last.c_str(), lengthOf(last.c_str())))});
       }},
      {"undoing that",
       [this] {
         bloc.add(EditorUndoRequested{});
         platform::testing::runUntilIdle();
       }},
  };
  for (const Edit& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::string before = wholeEncoding();
    edit.apply();
    const std::string expected = wholeEncoding();
    // Without this, an edit that did nothing would pass the checks below on the row and file of
    // the round before.
    ASSERT_NE(expected, before) << "the edit changed nothing";
    advance(EditorBloc::kJournalDelay);
    // Checked before the flush, so it is the delay that brought the row and not the save.
    ASSERT_TRUE(eventually([&] { return journalled() == expected; })) << journalled().value_or("no journal");
    await(bloc.flushNow());
    ASSERT_EQ(bloc.state().saveStatus, SaveStatus::saved);
    EXPECT_EQ(fileText(path(scene)), expected);
    EXPECT_EQ(journalled(), expected) << "the save pass journals first";
  }

  // Typed and journalled, never saved: the next start offers the newest text.
  const std::string saved = fileText(path(scene));
  run({std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{"p0000003", 0}, u"Newest words. ")});
  const format::DocumentText newest = editorText();
  advance(EditorBloc::kJournalDelay);
  ASSERT_TRUE(eventually([&] { return journalled() == wholeEncoding(); }));
  // The unchanged file shows that the new words are in the journal alone.
  EXPECT_EQ(fileText(path(scene)), saved);
  EditorOverLibrary next(temp.path());
  await(next.session.open(summary));
  const data::LoadedDocument loaded = await(next.documents.load(scene));
  ASSERT_TRUE(loaded.recovery);
  EXPECT_EQ(*loaded.recovery, newest);
  // The file's text is loaded as it was saved; the newer words come only as recovery, not merged
  // into it.
  EXPECT_EQ(format::ProjectFolder::encodeText(path(scene), loaded.text), saved);
  await(next.database.close());
}

}  // namespace
}  // namespace tavro::bloc::testing
