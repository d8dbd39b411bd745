#include "tavro/editor/editor_ops.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>
#include <tavro_format/document_text.hpp>
#include <tavro_platform/text/paragraph_length.hpp>

#include <chrono>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;
using namespace std::chrono_literals;

// The editor of a document stops it where a document would no longer open:
// a paste or a flat edit (dictation, AI text) that would take it past the
// most paragraphs of a document is refused whole with a sentence, and one
// that reaches the bound exactly, or trades paragraphs for as many, is done.
TEST(EditorOpsParagraphBound, anEditPastTheMostParagraphsOfADocumentIsRefusedWhole) {
  std::vector<kit::Node> nodes;
  for (std::size_t i = 0; i + 1 < format::kMaxDocumentParagraphs; ++i) {
    nodes.push_back(paragraph("n" + std::to_string(i), u"a"));
  }
  OpenEditor open(std::move(nodes));
  const auto split = [&](int count) {
    std::vector<kit::RequestPtr> requests;
    for (int i = 0; i < count; ++i) {
      requests.push_back(
          std::make_shared<kit::SplitParagraphRequest>(kit::DocumentPosition{"n0", 1}, "split" + std::to_string(i)));
    }
    open.editor().execute(requests);
  };
  EXPECT_THROW(split(2), kit::ParagraphLimitReached);
  EXPECT_EQ(open.document().size(), format::kMaxDocumentParagraphs - 1);

  // The whole document flat, "a\na\n…a".
  const FlatView view = open.ops.flatten();
  const std::u16string& text = view.text;
  try {
    open.ops.applyFlat(view, text + u"\nb\nc", static_cast<int>(text.size()));
    ADD_FAILURE() << "two paragraphs more were added";
  } catch (const kit::ParagraphLimitReached& refusal) {
    EXPECT_NE(std::string(refusal.what()).find("more than 200,000 paragraphs"), std::string::npos) << refusal.what();
  }
  EXPECT_EQ(open.document().size(), format::kMaxDocumentParagraphs - 1);
  EXPECT_EQ(open.ops.flatten().text, text) << "nothing of the refused edit was done";

  // The last two paragraphs joined make room for one of the two new ones.
  open.ops.applyFlat(view, text.substr(0, text.size() - 2) + u"a\nb\nc", static_cast<int>(text.size()));
  EXPECT_EQ(open.document().size(), format::kMaxDocumentParagraphs);
  EXPECT_THROW(split(1), kit::ParagraphLimitReached);
}

// A flat edit (dictation, AI text) that would leave a paragraph longer
// than one laid out is refused whole, before any of it is done, whether it
// lengthens a paragraph, joins two or brings a long one; one that leaves
// each paragraph it reaches within the bound is done, up to the bound.
TEST(EditorOpsParagraphBound, aFlatEditLeavingAParagraphPastTheLongestIsRefusedWhole) {
  constexpr std::size_t longest = platform::kMaxParagraphLength;
  const std::u16string nearly(longest - 1, u'a');
  OpenEditor open({paragraph("aaaa", nearly), paragraph("bbbb", u"bb"), paragraph("cccc", u"end")});
  const FlatView view = open.ops.flatten();
  const std::u16string& text = view.text;  // nearly \n bb \n end
  const std::u16string tooLong(longest + 1, u'z');
  struct Case {
    const char* name;
    std::u16string text;
  };
  const Case refused[] = {
      {"a paragraph lengthened", nearly + u"!!\nbb\nend"},
      {"two paragraphs joined", nearly + u"bb\nend"},
      {"a long paragraph brought", text + u"\n" + tooLong},
      {"a long paragraph between others", nearly + u"\n" + tooLong + u"\nbb\nend"},
  };
  for (const Case& edit : refused) {
    EXPECT_THROW(open.ops.applyFlat(view, edit.text, 0), kit::ParagraphTooLong) << edit.name;
    EXPECT_EQ(open.ops.flatten().text, text) << edit.name << ": nothing of the refused edit was done";
    EXPECT_EQ(open.document().size(), 3u) << edit.name;
  }
  open.ops.applyFlat(view, nearly + u"!\nbb\nend", 0);
  EXPECT_EQ(open.document().nodeAt(0).text.length(), static_cast<int>(longest));
  open.select({"bbbb", 2}, {"bbbb", 2});
  open.ops.insertText(u"b");
  EXPECT_EQ(open.document().nodeAt(1).text.text(), u"bbb");
  open.select({"aaaa", 0}, {"aaaa", 0});
  EXPECT_THROW(open.ops.insertText(u"b"), kit::ParagraphTooLong);
  EXPECT_EQ(open.document().nodeAt(0).text.length(), static_cast<int>(longest));
}

TEST(EditorOpsFlatViewTest, paragraphsJoinWithLineFeedsAndOffsetsMapBothWays) {
  OpenEditor open({paragraph("aaaa", u"One"), paragraph("bbbb", u"Two")});
  const FlatView view = open.ops.flatten();
  EXPECT_EQ(view.text, u"One\nTwo");
  EXPECT_EQ(view.paragraphs, (std::vector<FlatParagraph>{{"aaaa", 0, 3}, {"bbbb", 4, 3}}));
  EXPECT_EQ(view.caretOffset, 7);  // no selection: the end
  EXPECT_EQ(open.ops.positionAt(view, 3), (kit::DocumentPosition{"aaaa", 3}));
  EXPECT_EQ(open.ops.positionAt(view, 4), (kit::DocumentPosition{"bbbb", 0}));
  EXPECT_EQ(open.ops.positionAt(view, 99), (kit::DocumentPosition{"bbbb", 3}));

  open.select({"bbbb", 2}, {"aaaa", 1});
  const FlatView selected = open.ops.flatten();
  EXPECT_EQ(selected.caretOffset, 1);
  EXPECT_EQ(selected.selStart, 1);
  EXPECT_EQ(selected.selEnd, 6);
}

TEST(EditorOpsFlatViewTest, aLineBreakIsALineSeparatorAndSurvivesAFlatEdit) {
  OpenEditor open({paragraph("aaaa", u"one\ntwo")});
  const FlatView view = open.ops.flatten();
  EXPECT_EQ(view.text, u"one\u2028two");
  open.ops.applyFlat(view, u"one\u2028two!", 8);
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"one\ntwo!"});
}

TEST(EditorOpsPartialTest, partialTextStaysBehindTheCaretAndOutOfTheText) {
  OpenEditor open({paragraph("aaaa", u"Helloworld")});
  open.caretAt("aaaa", 5);
  open.ops.setPartial(u" there");
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Hello thereworld"});
  EXPECT_TRUE(open.ops.hasPartial());
  EXPECT_EQ(EditorOps::partialRange(open.node(0).text), (std::pair{5, 11}));
  const FlatView view = open.ops.flatten();
  EXPECT_EQ(view.text, u"Helloworld");
  EXPECT_EQ(view.caretOffset, 5);
  EXPECT_EQ(open.ops.wordCount(), 1);

  // A position behind the partial text lands six code units further left.
  open.caretAt("aaaa", 13);
  EXPECT_EQ(open.ops.flatten().caretOffset, 7);
  open.caretAt("aaaa", 8);  // inside it: its start
  EXPECT_EQ(open.ops.flatten().caretOffset, 5);

  // Replacing and then clearing leaves no trace.
  open.caretAt("aaaa", 5);
  open.ops.setPartial(u" you");
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Hello youworld"});
  open.ops.clearPartial();
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Helloworld"});
  EXPECT_FALSE(open.ops.hasPartial());
}

TEST(EditorOpsPartialTest, aFlatEditClearsThePartialTextFirst) {
  OpenEditor open({paragraph("aaaa", u"Hello")});
  open.caretAt("aaaa", 5);
  open.ops.setPartial(u" wor");
  open.ops.insertText(u" world");
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Hello world"});
  EXPECT_FALSE(open.ops.hasPartial());
}

TEST(EditorOpsFlatEditTest, anUnchangedTextStillRecordsAnUndoStepAndPlacesTheCaret) {
  OpenEditor open({paragraph("aaaa", u"Same")});
  const std::size_t before = open.editor().historySize();
  open.ops.applyFlat(open.ops.flatten(), u"Same", 2);
  EXPECT_EQ(open.editor().historySize(), before + 1);
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Same"});
  EXPECT_EQ(open.editor().selection(), kit::DocumentSelection::collapsed({"aaaa", 2}));
}

TEST(EditorOpsFlatEditTest, onlyTheDifferingMiddleChangesSoStylesAroundItStay) {
  kit::AttributedText styled(u"bold middle end");
  styled.addAttribution(kit::styles::bold(), 0, 3);
  OpenEditor open({kit::Node::paragraph("aaaa", styled)});
  open.ops.applyFlat(open.ops.flatten(), u"bold centre end", 11);
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"bold centre end"});
  EXPECT_TRUE(open.node(0).text.hasAttributionThroughout(*kit::styles::bold(), 0, 3));
  EXPECT_FALSE(open.node(0).text.hasAttributionAt(*kit::styles::bold(), 5));
}

TEST(EditorOpsFlatEditTest, aLineFeedStartsAPlainParagraphWithAFreshId) {
  OpenEditor open({paragraph("aaaa", u"startend", "dialogue")});
  open.caretAt("aaaa", 5);
  open.ops.insertText(u"a\nb");
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"starta", u"bend"}));
  EXPECT_EQ(open.kinds(), (std::vector<std::string>{"dialogue", "paragraph"}));
  const std::string& newId = open.node(1).id;
  EXPECT_EQ(newId.size(), 6u);
  EXPECT_EQ(newId.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(open.editor().selection(), kit::DocumentSelection::collapsed({newId, 1}));
}

TEST(EditorOpsFlatEditTest, sceneBreaksAreInsertedAndFollowTheSeparator) {
  OpenEditor open({paragraph("aaaa", u"Before after")});
  open.caretAt("aaaa", 0);
  open.ops.insertSceneBreak();
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"\u2042", u"Before after"}));
  EXPECT_EQ(open.kinds()[0], "sceneBreak");

  open.caretAt(open.node(1).id, 6);
  open.ops.insertSceneBreak();
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"\u2042", u"Before", u"\u2042", u" after"}));
  EXPECT_EQ(open.kinds(), (std::vector<std::string>{"sceneBreak", "paragraph", "sceneBreak", "paragraph"}));

  // The separator edited away by hand turns plain at the next flat edit.
  open.caretAt(open.node(0).id, 1);
  open.type(u"x");
  EXPECT_EQ(open.kinds()[0], "sceneBreak");
  open.ops.insertText(u"!");
  EXPECT_EQ(open.kinds()[0], "paragraph");
}

TEST(EditorOpsFlatEditTest, insertElementFillsAnEmptyParagraphOrAddsOneAfter) {
  OpenEditor open({paragraph("aaaa", u"Text"), paragraph("bbbb", u"")});
  open.caretAt("bbbb", 0);
  open.ops.insertElement("character", u"ANNA");
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"Text", u"ANNA"}));
  EXPECT_EQ(open.kinds()[1], "character");

  open.caretAt("aaaa", 2);
  open.ops.insertElement("character", u"BEN");
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"Text", u"BEN", u"ANNA"}));
  EXPECT_EQ(open.kinds()[1], "character");
  EXPECT_EQ(open.ops.caret(), (kit::DocumentPosition{open.node(1).id, 3}));
}

TEST(EditorOpsTextAroundCaretTest, precedingAndLastParagraphText) {
  OpenEditor open({paragraph("aaaa", std::u16string(76, u'x') + u"abcdefghijklmnopqrstuvwx"), paragraph("bbbb", u"  "),
                   paragraph("cccc", u"\u2042"), paragraph("dddd", u"")});
  open.caretAt("aaaa", 100);
  EXPECT_EQ(open.ops.precedingText(), u"abcdefghijklmnopqrstuvwx");
  EXPECT_EQ(open.ops.precedingText(1), u"x");
  open.caretAt("dddd", 0);
  EXPECT_EQ(open.ops.lastParagraphText(), open.node(0).text.text());
  open.caretAt("aaaa", 0);
  EXPECT_EQ(open.ops.lastParagraphText(), u"");
}

TEST(EditorOpsCaretTest, restoreCaretClampsAndFallsBackToTheEnd) {
  OpenEditor open({paragraph("aaaa", u"0123456789"), paragraph("bbbb", u"last")});
  open.ops.restoreCaret("aaaa", 999);
  EXPECT_EQ(open.ops.caret(), (kit::DocumentPosition{"aaaa", 10}));
  open.ops.restoreCaret("gone", 3);
  EXPECT_EQ(open.ops.caret(), (kit::DocumentPosition{"bbbb", 4}));
  open.ops.restoreCaret(std::nullopt, 0);
  EXPECT_EQ(open.ops.caretForResume(), (std::pair<std::string, int>{"bbbb", 4}));
}

TEST(EditorOpsCaretTest, aSheetOpensAtItsFirstEmptyField) {
  struct Case {
    const char* sheet;
    std::vector<std::u16string> fields;
    kit::DocumentPosition caret;
  };
  const std::vector<Case> cases = {
      {"a new sheet", {u"Role:", u"Goal:", u"Voice:"}, {"p0", 5}},
      {"the first field filled", {u"Role: the ferryman", u"Goal:", u"Voice:"}, {"p1", 5}},
      {"a heading with a space after it", {u"Role: the ferryman", u"Goal: ", u"Voice:"}, {"p1", 6}},
      {"every field filled", {u"Role: the ferryman", u"Goal: to cross", u"Voice: low"}, {"p2", 10}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.sheet);
    std::vector<kit::Node> nodes;
    for (std::size_t i = 0; i < test.fields.size(); ++i)
      nodes.push_back(paragraph("p" + std::to_string(i), test.fields[i]));
    OpenEditor open(std::move(nodes));
    open.ops.placeCaretAtFirstEmptyField();
    EXPECT_EQ(open.ops.caret(), test.caret);
  }
}

TEST(EditorOpsCaretTest, theLastSelectionIsRememberedWhenTheComposerLetsGo) {
  OpenEditor open({paragraph("aaaa", u"Hello")});
  open.caretAt("aaaa", 2);
  open.editor().execute(
      std::make_shared<kit::ChangeSelectionRequest>(std::nullopt, kit::SelectionReason::userInteraction));
  EXPECT_EQ(open.ops.caret(), (kit::DocumentPosition{"aaaa", 2}));
}

TEST(EditorOpsUndoTest, typingSoonAfterAFlatEditIsAStepOfItsOwn) {
  OpenEditor open({paragraph("aaaa", u"")});
  open.caretAt("aaaa", 0);
  open.ops.insertText(u"Hello");
  open.clock.advance(50ms);
  open.type(u"!");
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Hello!"});
  open.editor().undo();
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"Hello"});
  open.editor().undo();
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u""});
}

// Typing at an author's pace, key by key: each case types its keys with
// the gap before each, and lists what each undo leaves.
struct TypingRunCase {
  const char* name;
  std::vector<std::pair<std::chrono::milliseconds, std::u16string>> keys;  // gap before the key, the key
  std::vector<std::u16string> afterEachUndo;
};

std::vector<std::pair<std::chrono::milliseconds, std::u16string>> keysOf(const std::u16string& text,
                                                                         std::chrono::milliseconds gap) {
  std::vector<std::pair<std::chrono::milliseconds, std::u16string>> keys;
  for (char16_t c : text) keys.emplace_back(gap, std::u16string(1, c));
  return keys;
}

std::vector<std::pair<std::chrono::milliseconds, std::u16string>> operator+(
    std::vector<std::pair<std::chrono::milliseconds, std::u16string>> first,
    const std::vector<std::pair<std::chrono::milliseconds, std::u16string>>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

class EditorOpsTypingRunTest : public ::testing::TestWithParam<TypingRunCase> {};

TEST_P(EditorOpsTypingRunTest, undoTakesBackOneRunOfTypingAtATime) {
  OpenEditor open({paragraph("aaaa", u"")});
  open.caretAt("aaaa", 0);
  for (const auto& [gap, key] : GetParam().keys) {
    open.clock.advance(gap);
    open.type(key);
  }
  for (const std::u16string& expected : GetParam().afterEachUndo) {
    open.editor().undo();
    EXPECT_EQ(open.texts(), std::vector<std::u16string>{expected});
  }
  EXPECT_FALSE(open.editor().canUndo());
}

INSTANTIATE_TEST_SUITE_P(
    Typing, EditorOpsTypingRunTest,
    ::testing::Values(
        // Five keys a second is one run.
        TypingRunCase{"AWordAtFiveKeysASecond", keysOf(u"Rain falls", 200ms), {u""}},
        TypingRunCase{"APauseOfOverASecondStartsARun", keysOf(u"ab", 50ms) + keysOf(u"c", 1100ms), {u"ab", u""}},
        TypingRunCase{"APauseOfASecondKeepsTheRun", keysOf(u"ab", 50ms) + keysOf(u"c", 1000ms), {u""}},
        // The text after a sentence's end is the next run, closing quotes
        // and further marks stay with the sentence.
        TypingRunCase{"ASentenceEndStartsARun", keysOf(u"It rains. Then", 150ms), {u"It rains.", u""}},
        TypingRunCase{
            "ClosingMarksStayWithTheSentence", keysOf(u"\u201CGo?!\u201D Now", 150ms), {u"\u201CGo?!\u201D", u""}}),
    [](const ::testing::TestParamInfo<TypingRunCase>& info) { return std::string(info.param.name); });

TEST(EditorOpsUndoTest, aCaretMoveEndsARunOfTyping) {
  OpenEditor open({paragraph("aaaa", u"")});
  open.caretAt("aaaa", 0);
  open.type(u"a");
  open.clock.advance(50ms);
  open.type(u"b");
  open.clock.advance(50ms);
  open.caretAt("aaaa", 0);
  open.clock.advance(50ms);
  open.type(u"c");
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"cab"});
  open.editor().undo();
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u"ab"});
  open.editor().undo();
  EXPECT_EQ(open.texts(), std::vector<std::u16string>{u""});
}

TEST(EditorOpsTest, wordCountLeavesOutSceneBreaksAndPartialText) {
  OpenEditor open({paragraph("aaaa", u"Two words"), paragraph("bbbb", u" \u2042 "), paragraph("cccc", u"don't stop")});
  EXPECT_EQ(open.ops.wordCount(), 4);
}

TEST(EditorOpsTest, toggleStyleActsOnTheSelectionOrTheComposer) {
  OpenEditor open({paragraph("aaaa", u"Hello")});
  open.ops.toggleStyle(kit::styles::bold());  // no selection: nothing
  EXPECT_TRUE(open.editor().composerStyles().empty());
  open.caretAt("aaaa", 5);
  open.ops.toggleStyle(kit::styles::bold());
  EXPECT_TRUE(kit::containsAttribution(open.editor().composerStyles(), *kit::styles::bold()));
  open.select({"aaaa", 0}, {"aaaa", 2});
  open.ops.toggleStyle(kit::styles::italics());
  EXPECT_TRUE(open.node(0).text.hasAttributionThroughout(*kit::styles::italics(), 0, 1));
}

}  // namespace
}  // namespace tavro::editor
