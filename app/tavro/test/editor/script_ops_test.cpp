/*
 * Checks the screenplay side of the editor: which element follows which, how many lines and pages
 * a script takes, and the operations that change elements and text in an open document. The rules
 * are tested as plain functions on element names and text. The operations run through a ScriptOps
 * object built on the ops of an OpenEditor, and are judged by the kinds, texts, caret and undo
 * history they leave there.
 */
#include "tavro/editor/script_ops.hpp"

#include "editor_test_support.hpp"

#include <gtest/gtest.h>

namespace tavro::editor {
namespace {

using testing::OpenEditor;
using testing::paragraph;

// Two different successions are checked. Cycling swaps the element of the current paragraph, while
// the next element is the one for the paragraph after it. They can disagree: cycling turns
// "action" into "character", yet an action paragraph is followed by another action. Kinds that are
// not script elements, such as "header1", lead to "action" in both.
TEST(ScriptRulesTest, cycleAndNextElements) {
  EXPECT_EQ(cycleScriptElement("action"), "character");
  EXPECT_EQ(cycleScriptElement("shot"), "action");
  EXPECT_EQ(cycleScriptElement("header1"), "action");
  EXPECT_EQ(cycleScriptElement("paragraph"), "action");
  const std::pair<const char*, const char*> next[] = {{"sceneHeading", "action"},     {"character", "dialogue"},
                                                      {"parenthetical", "dialogue"},  {"dialogue", "character"},
                                                      {"transition", "sceneHeading"}, {"shot", "action"},
                                                      {"header2", "action"}};
  for (const auto& [kind, following] : next) EXPECT_EQ(nextScriptElement(kind), following) << kind;
}

TEST(ScriptRulesTest, linesAndPages) {
  struct Case {
    const char* kind;
    std::size_t length;
    int lines;
  };
  // Some elements include a blank line and some do not: empty dialogue counts 2, an empty
  // parenthetical 1. The lengths then probe the wrapping. Seventy characters of dialogue need two
  // lines of text, 3 in all. An action of 61 characters takes one line more than an empty one,
  // while a plain paragraph of exactly 60 still counts 2.
  for (const auto& c : {Case{"dialogue", 70, 3}, Case{"dialogue", 0, 2}, Case{"parenthetical", 26, 2},
                        Case{"parenthetical", 0, 1}, Case{"action", 0, 2}, Case{"action", 61, 3},
                        Case{"character", 40, 1}, Case{"sceneHeading", 80, 2}, Case{"paragraph", 60, 2}}) {
    EXPECT_EQ(scriptLines(c.kind, std::u16string(c.length, u'x')), c.lines) << c.kind << " " << c.length;
  }
  // 28 transitions of two lines make 56 lines: two pages; 55 lines one.
  std::vector<kit::Node> nodes;
  for (int i = 0; i < 28; ++i) nodes.push_back(paragraph("t" + std::to_string(1000 + i), u"CUT TO:", "transition"));
  OpenEditor twoPages(nodes);
  EXPECT_EQ(ScriptOps(twoPages.ops).scriptPages(), 2);
  // A character cue takes one line instead of the two of a transition, so the total falls from 56
  // to 27 * 2 + 1 = 55, the most that fits on one page.
  nodes.back() = paragraph("c0000001", u"ANNA", "character");
  OpenEditor onePage(nodes);
  EXPECT_EQ(ScriptOps(onePage.ops).scriptPages(), 1);
  // Even a document without words counts as one page.
  OpenEditor empty({paragraph("aaaa", u"")});
  EXPECT_EQ(ScriptOps(empty.ops).scriptPages(), 1);
}

TEST(ScriptOpsTest, plainParagraphsTakeTheElementThatFollows) {
  OpenEditor open({paragraph("aaaa", u"INT. HOUSE"), paragraph("bbbb", u"Rain."), paragraph("cccc", u"More.")});
  // Each plain paragraph takes its element from the one before it, after that one has been
  // settled. "Rain." becomes action because the line above has just become a scene heading, and
  // "More." then follows an action.
  ScriptOps(open.ops).normaliseScriptElements();
  EXPECT_EQ(open.kinds(), (std::vector<std::string>{"sceneHeading", "action", "action"}));

  // An element already set is left alone, even where the rule would choose another: "Hello." stays
  // dialogue after dialogue, although the rule names a character there. The plain "BEN" below it
  // does get that character element.
  OpenEditor cues({paragraph("aaaa", u"ANNA", "character"), paragraph("bbbb", u"Hi."),
                   paragraph("cccc", u"Hello.", "dialogue"), paragraph("dddd", u"BEN")});
  ScriptOps(cues.ops).normaliseScriptElements();
  EXPECT_EQ(cues.kinds(), (std::vector<std::string>{"character", "dialogue", "dialogue", "character"}));
  // A run that finds nothing to change must not add a step to the history, or undo would appear to
  // do nothing.
  const std::size_t steps = cues.editor().historySize();
  ScriptOps(cues.ops).normaliseScriptElements();  // nothing left to change
  EXPECT_EQ(cues.editor().historySize(), steps);
}

TEST(ScriptOpsTest, cuesAreCapitalisedOnlyAwayFromTheCaret) {
  OpenEditor open({paragraph("aaaa", u"anna", "character"), paragraph("bbbb", u"int. stra\u00DFe", "sceneHeading"),
                   paragraph("cccc", u"ben", "character")});
  // The caret stands at the end of "ben", so this cue counts as still being typed and keeps its
  // small letters.
  open.caretAt("cccc", 3);
  ScriptOps script(open.ops);
  script.uppercaseCuesAwayFromCaret();
  // Full upper-casing turns the sharp s into two letters, which would shift every offset behind
  // it. The heading that contains one stays entirely as it was.
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"ANNA", u"int. stra\u00DFe", u"ben"}));
  EXPECT_EQ(open.editor().selection(), kit::DocumentSelection::collapsed({"cccc", 3}));
  // Moving the caret away is what releases "ben"; the next call then capitalises it.
  open.caretAt("aaaa", 0);
  script.uppercaseCuesAwayFromCaret();
  EXPECT_EQ(open.texts()[2], u"BEN");
}

TEST(ScriptOpsTest, caretElementAndSettingIt) {
  OpenEditor open({paragraph("aaaa", u"Plain"), paragraph("bbbb", u"ANNA", "character")});
  ScriptOps script(open.ops);
  open.caretAt("aaaa", 1);
  // A paragraph without a script element reports "paragraph" and not an empty name.
  EXPECT_EQ(script.caretElement(), "paragraph");
  script.setCaretElement("shot");
  EXPECT_EQ(script.caretElement(), "shot");
  open.caretAt("bbbb", 1);
  EXPECT_EQ(script.caretElement(), "character");
}

TEST(ScriptOpsTest, replaceParagraphAndInsertAfterGiveTheNodesThatHoldTheText) {
  OpenEditor open({paragraph("aaaa", u"First"), paragraph("bbbb", u"Second"), paragraph("cccc", u"Third")});
  ScriptOps script(open.ops);
  // Line breaks in the new text divide it into paragraphs. "\r\n" counts as one break, so three
  // nodes result and no empty one appears between "one" and "two".
  const auto replaced = script.replaceParagraph("bbbb", u"one\r\ntwo\nthree");
  ASSERT_TRUE(replaced);
  ASSERT_EQ(replaced->size(), 3u);
  // The first piece keeps the id of the replaced paragraph, so whatever refers to that id still
  // finds it.
  EXPECT_EQ(replaced->front(), "bbbb");
  std::vector<std::u16string> held;
  for (const auto& id : *replaced) held.push_back(open.document().nodeById(id)->text.text());
  EXPECT_EQ(held, (std::vector<std::u16string>{u"one", u"two", u"three"}));
  EXPECT_EQ(open.texts().back(), u"Third");

  const auto inserted = script.insertAfterParagraph("cccc", u"tail");
  ASSERT_TRUE(inserted);
  ASSERT_EQ(inserted->size(), 1u);
  EXPECT_EQ(open.document().nodeById(inserted->front())->text.text(), u"tail");
  // An id that is not in the document gives an empty result, which callers must test before
  // reading the ids.
  EXPECT_FALSE(script.replaceParagraph("gone", u"x"));
  EXPECT_FALSE(script.insertAfterParagraph("gone", u"x"));
}

TEST(ScriptOpsTest, replaceCaretParagraphTextPutsANameIntoACue) {
  OpenEditor open({paragraph("aaaa", u"Before"), paragraph("bbbb", u"AN", "character")});
  open.caretAt("bbbb", 2);
  ScriptOps(open.ops).replaceCaretParagraphText(u"ANNA");
  EXPECT_EQ(open.texts(), (std::vector<std::u16string>{u"Before", u"ANNA"}));
  // The caret ends behind the new text, at offset 4, and not at its old offset 2.
  EXPECT_EQ(open.ops.caret(), (kit::DocumentPosition{"bbbb", 4}));
}

}  // namespace
}  // namespace tavro::editor
