#include "tavro/editor/held_edits.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tavro::editor {
namespace {

using testing::OpenEditor;

std::vector<kit::Node> paragraphs(const std::vector<std::u16string>& texts) {
  std::vector<kit::Node> nodes;
  for (std::size_t i = 0; i < texts.size(); ++i) nodes.push_back(testing::paragraph("p" + std::to_string(i), texts[i]));
  return nodes;
}

void typeAt(kit::Editor& editor, const std::string& id, int offset, const std::u16string& text) {
  editor.execute({std::make_shared<kit::InsertTextRequest>(kit::DocumentPosition{id, offset}, text),
                  std::make_shared<kit::ChangeSelectionRequest>(
                      kit::DocumentSelection::collapsed({id, offset + static_cast<int>(text.size())}),
                      kit::SelectionReason::userInteraction)});
}

// Deletes the range, the caret left at its start.
void deleteAndPlaceCaret(kit::Editor& editor, const kit::DocumentRange& range) {
  editor.execute({std::make_shared<kit::DeleteContentRequest>(range),
                  std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed(range.start),
                                                                kit::SelectionReason::userInteraction)});
}

struct Case {
  const char* name;
  std::vector<std::u16string> before;  // the text as the writer took it
  std::vector<std::u16string> theirs;  // the writer's text
  std::function<void(kit::Editor&)> typing;
  std::vector<std::u16string> carried;
  kit::DocumentPosition caret;
};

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
     [](kit::Editor& editor) {
       editor.execute({std::make_shared<kit::SplitParagraphRequest>(kit::DocumentPosition{"p0", 11}, "n1"),
                       std::make_shared<kit::ChangeSelectionRequest>(kit::DocumentSelection::collapsed({"n1", 0}),
                                                                     kit::SelectionReason::userInteraction)});
       typeAt(editor, "n1", 0, u"New.");
     },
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
};

class CarryEdits : public ::testing::TestWithParam<Case> {};

TEST_P(CarryEdits, PutsTheKeysOnTheWritersTextWithTheCaretWhereItWas) {
  const Case& test = GetParam();
  OpenEditor mine(paragraphs(test.before));
  const std::vector<kit::NodePtr> taken = mine.document().nodes();
  test.typing(mine.editor());
  OpenEditor onto(paragraphs(test.theirs));
  carryEdits(taken, mine.document(), mine.ops.selection(), onto.editor());
  EXPECT_EQ(onto.texts(), test.carried);
  ASSERT_TRUE(onto.editor().selection().has_value());
  EXPECT_EQ(onto.editor().selection()->extent, test.caret);
  EXPECT_TRUE(onto.editor().canUndo()) << "the carried keys are an edit of their own";
}

INSTANTIATE_TEST_SUITE_P(Edits, CarryEdits, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavro::editor
