/*
 * Checks that edits typed on an old copy of a text can be carried onto a newer text that a writer
 * has changed meanwhile. Each case opens one editor on the old text, snapshots its nodes, runs the
 * typing, and opens a second editor on the writer's text. carryEdits gets the snapshot, the typed
 * document and its selection, and applies the difference to the second editor. The test then
 * compares that editor's paragraphs, caret and undo state with the case.
 */
#include "tavro/editor/held_edits.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavro::editor {
namespace {

using testing::OpenEditor;

// Paragraphs p0, p1... unless given their ids.
std::vector<kit::Node> paragraphs(const std::vector<std::u16string>& texts, const std::vector<std::string>& ids = {}) {
  std::vector<kit::Node> nodes;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // With ids given, at() throws if there are fewer ids than texts, so a case with mismatched
    // lists fails instead of running with wrong paragraphs.
    nodes.push_back(testing::paragraph(ids.empty() ? "p" + std::to_string(i) : ids.at(i), texts[i]));
  }
  return nodes;
}

// Text and caret go in one execute call, with the caret placed after the last inserted UTF-16
// unit: 6 units at offset 11 leave it at 17.
void typeAt(kit::Editor& editor, const std::string& id, int offset, const std::u16string& text) {
  editor.execute({std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{id, offset}, text),
                  std::make_shared<kit::ChangeSelectionRequest>(
                      kit::DocumentSelection::collapsed({id, offset + static_cast<int>(text.size())}),
                      kit::SelectionReason::userInteraction)});
}

// Breaks the paragraph at `at` into a new one, `id`, and types into it.
void splitAndTypeAt(kit::Editor& editor, const kit::DocumentPosition& at, const std::string& id,
                    const std::u16string& text) {
  editor.execute({std::make_shared<kit::SplitParagraphRequest>(at, id),
                  std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed({id, 0}),
                                                                kit::SelectionReason::userInteraction)});
  // The split has already put the caret in the new paragraph, so the typing starts at its offset
  // 0, ahead of any text the split moved there.
  typeAt(editor, id, 0, text);
}

// Deletes the range, the caret left at its start.
void deleteAndPlaceCaret(kit::Editor& editor, const kit::DocumentRange& range) {
  // The range must run forward, since its start is the position that still exists after the
  // deletion and takes the caret.
  editor.execute({std::make_shared<kit::DeleteContentRequest>(range),
                  std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed(range.start),
                                                                kit::SelectionReason::userInteraction)});
}

// One row of the table: typing runs against before, while carried and caret describe the result on
// theirs.
struct Case {
  const char* name;
  std::vector<std::u16string> before;  // the text as the writer took it
  std::vector<std::u16string> theirs;  // the writer's text
  std::function<void(kit::Editor&)> typing;
  std::vector<std::u16string> carried;
  // A position in the carried text, not in the text that was typed on; the two differ when the
  // writer's change moved the words.
  kit::DocumentPosition caret;
  std::vector<std::string> theirIds{};  // the writer's paragraphs' ids, when not p0, p1...
};

// The second row shows how offsets shift: the keys go in at 13, after "and", but "many " puts that
// place at 18 in the writer's text, and 5 typed units leave the caret at 23. Keys inside a
// replaced word, offset 4 of "a words b", move to the word's end at 7. Where the typed paragraph's
// id is missing from the writer's text, the paragraph comes back under its own id, between or
// ahead of the writer's.
const Case kCases[] = {
    {"KeysAfterAReplacedWord",
     {u"L1 words 1.", u"L2 words 2."},
     {u"L1 WORDS 1.", u"L2 WORDS 2."},
     [](kit::Editor& editor) { typeAt(editor, "p1", 11, u" Tide."); },
     {u"L1 WORDS 1.", u"L2 WORDS 2. Tide."},
     {"p1", 17}},
    {"KeysBeforeAReplacedWordInALongerOne",
     {u"the words and the words"},
     {u"the many WORDS and the WORDS"},
     [](kit::Editor& editor) { typeAt(editor, "p0", 13, u" also"); },
     {u"the many WORDS and also the WORDS"},
     {"p0", 23}},
    {"KeysInsideAReplacedWordLandAfterIt",
     {u"a words b"},
     {u"a WORDS b"},
     [](kit::Editor& editor) { typeAt(editor, "p0", 4, u"x"); },
     {u"a WORDSx b"},
     {"p0", 8}},
    {"ADeletionOfWordsTheWriterLeft",
     {u"one two words"},
     {u"one two WORDS"},
     [](kit::Editor& editor) { deleteAndPlaceCaret(editor, {{"p0", 0}, {"p0", 4}}); },
     {u"two WORDS"},
     {"p0", 0}},
    {"ANewParagraphAfterAReplacedOne",
     {u"L1 words 1."},
     {u"L1 WORDS 1."},
     [](kit::Editor& editor) { splitAndTypeAt(editor, {"p0", 11}, "n1", u"New."); },
     {u"L1 WORDS 1.", u"New."},
     {"n1", 4}},
    {"AParagraphTheAuthorRemovedStaysRemoved",
     {u"a words", u"b", u"c"},
     {u"a WORDS", u"b", u"c"},
     [](kit::Editor& editor) { deleteAndPlaceCaret(editor, {{"p0", 7}, {"p1", 1}}); },
     {u"a WORDS", u"c"},
     {"p0", 7}},
    {"TwoParagraphsTheAuthorJoinedStayOne",
     {u"one words", u"two"},
     {u"one WORDS", u"two"},
     [](kit::Editor& editor) { deleteAndPlaceCaret(editor, {{"p0", 9}, {"p1", 0}}); },
     {u"one WORDStwo"},
     {"p0", 9}},
    {"AParagraphTheKeysLeftKeepsTheWritersText",
     {u"a words b", u"c"},
     {u"a WORDS WORDS b", u"c"},
     [](kit::Editor& editor) { typeAt(editor, "p1", 1, u"d"); },
     {u"a WORDS WORDS b", u"cd"},
     {"p1", 2}},
    {"KeysInABlankParagraphTheWriterReplaced",
     {u""},
     {u"Sea rose.", u"Tide fell."},
     [](kit::Editor& editor) { typeAt(editor, "p0", 0, u" q01"); },
     {u" q01", u"Sea rose.", u"Tide fell."},
     {"p0", 4},
     {"a0", "a1"}},
    {"KeysInAParagraphTheWriterRemoved",
     {u"a words", u"b", u"c words"},
     {u"a WORDS", u"c WORDS"},
     [](kit::Editor& editor) { typeAt(editor, "p1", 1, u" more"); },
     {u"a WORDS", u"b more", u"c WORDS"},
     {"p1", 6},
     {"p0", "p2"}},
    {"ANewParagraphAfterOneTheWriterRemoved",
     {u"a", u"b words", u"c"},
     {u"a", u"c"},
     [](kit::Editor& editor) { splitAndTypeAt(editor, {"p1", 7}, "n1", u"New."); },
     {u"a", u"New.", u"c"},
     {"n1", 4},
     {"p0", "p2"}},
};

class CarryEdits : public ::testing::TestWithParam<Case> {};

TEST_P(CarryEdits, PutsTheKeysOnTheWritersTextWithTheCaretWhereItWas) {
  const Case& test = GetParam();
  OpenEditor mine(paragraphs(test.before));
  // Taken before the typing runs, because carryEdits finds the keys by comparing this list with
  // the document as it is afterwards.
  const std::vector<kit::NodePtr> taken = mine.document().nodes();
  test.typing(mine.editor());
  OpenEditor onto(paragraphs(test.theirs, test.theirIds));
  carryEdits(taken, mine.document(), mine.ops.selection(), onto.editor());
  EXPECT_EQ(onto.texts(), test.carried);
  // Asserted, not just expected, because the next line dereferences the selection.
  ASSERT_TRUE(onto.editor().selection().has_value());
  EXPECT_EQ(onto.editor().selection()->extent, test.caret);
  // Nothing was executed on this editor before the carry, so an undo step can come only from
  // carryEdits.
  EXPECT_TRUE(onto.editor().canUndo()) << "the carried keys are an edit of their own";
}

// The case names become test names, which must be unique and hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Edits, CarryEdits, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::editor
