/*
 * Drives the editing functions behind the keys on an in-memory editor, with no window or widget.
 * Each test builds a fresh editor from plain strings, places the selection through a request,
 * calls the function under test, then reads back the paragraphs' texts and the selection.
 * Positions name paragraphs as p0, p1 and so on, the ids the editor is built with, so the helpers
 * and the case tables depend on that naming. Two of the tests are tables whose rows share one
 * loop.
 */
#include "keyboard_edits.hpp"

#include <gtest/gtest.h>

namespace tavro::editor_kit::view {
namespace {

// Takes one string per paragraph, and an empty string gives an empty paragraph. The texts must
// hold no line breaks of their own if the paragraph indexes are to match the list.
Editor makeEditor(std::vector<std::u16string> texts) {
  std::vector<Node> nodes;
  // The id comes from the index, so {"p1", 0} in a test is the start of the second string.
  // Changing this scheme breaks the positions written out in the tests.
  for (std::size_t i = 0; i < texts.size(); ++i)
    nodes.push_back(Node::paragraph("p" + std::to_string(i), AttributedText(texts[i])));
  EditorOptions options;
  options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
  return Editor(Document::ofNodes(std::move(nodes)), options);
}

// Gives the texts alone, in document order. Ids and styles are left out, so a comparison with it
// can't notice a change in either.
std::vector<std::u16string> texts(const Editor& editor) {
  std::vector<std::u16string> result;
  for (const auto& node : editor.document().nodes()) result.push_back(node->text.text());
  return result;
}

// Equal base and extent make a caret. The base may also come after the extent in the document,
// which is how a selection dragged backward is set up.
void select(Editor& editor, DocumentPosition base, DocumentPosition extent) {
  editor.execute(
      std::make_shared<ChangeSelectionRequest>(DocumentSelection{base, extent}, SelectionReason::userInteraction));
}

TEST(KeyboardEdits, eachKeyChangesTheTextAndPlacesTheCaret) {
  struct Case {
    const char* name;
    // Text of p1; p0 is "One" in every case.
    std::u16string second;
    DocumentPosition base, extent;
    // Takes the editor alone, so functions that need nothing more are named directly in the table
    // and the others are wrapped in a lambda that supplies the text or target.
    std::function<void(Editor&)> key;
    std::vector<std::u16string> expected;
    // An index rather than an id, because splitting and pasting add paragraphs whose ids the table
    // can't know beforehand.
    int caretParagraph;
    // Counted in UTF-16 units, like the strings.
    int caretOffset;
  };
  using namespace edits;
  // Pasting "a\r\nb\nc" at offset 1 of "One" shows how the expected values come about: "\r\n"
  // counts as one break, "a" joins the "O" before the caret, "b" stands alone, and "c" goes before
  // the remaining "ne", leaving the caret at paragraph 2, offset 1. The emoji fills two UTF-16
  // units, so a delete that took one unit would leave half a surrogate pair in front of "Two".
  const std::vector<Case> cases = {
      {"typing replaces the selection",
       u"Two",
       {"p0", 1},
       {"p1", 1},
       [](Editor& e) { typeText(e, u"X"); },
       {u"OXwo"},
       0,
       2},
      {"enter splits", u"Two", {"p0", 2}, {"p0", 2}, splitAtCaret, {u"On", u"e", u"Two"}, 1, 0},
      {"backspace deletes a character", u"Two", {"p0", 2}, {"p0", 2}, deleteBackward, {u"Oe", u"Two"}, 0, 1},
      {"backspace at a paragraph start joins", u"Two", {"p1", 0}, {"p1", 0}, deleteBackward, {u"OneTwo"}, 0, 3},
      {"backspace at the document start does nothing",
       u"Two",
       {"p0", 0},
       {"p0", 0},
       deleteBackward,
       {u"One", u"Two"},
       0,
       0},
      {"delete at a paragraph end joins", u"Two", {"p0", 3}, {"p0", 3}, deleteForward, {u"OneTwo"}, 0, 3},
      {"delete takes a whole emoji", u"\U0001F600Two", {"p1", 0}, {"p1", 0}, deleteForward, {u"One", u"Two"}, 1, 0},
      {"paste of three lines makes paragraphs",
       u"Two",
       {"p0", 1},
       {"p0", 1},
       [](Editor& e) { pasteText(e, u"a\r\nb\nc"); },
       {u"Oa", u"b", u"cne", u"Two"},
       2,
       1},
      // Ctrl+Backspace and Ctrl+Delete, to where the view finds the word's edge.
      {"deleting toward an edge behind",
       u"Two",
       {"p1", 3},
       {"p1", 3},
       [](Editor& e) {
         // From offset 3 back to 1 removes "wo" and leaves "T".
         deleteToward(e, {"p1", 1});
       },
       {u"One", u"T"},
       1,
       1},
      {"deleting toward an edge ahead, across the break",
       u"Two",
       {"p0", 2},
       {"p0", 2},
       [](Editor& e) {
         // The range covers the "e" of p0, the break and the "T" of p1, so "On" and "wo" end up in
         // one paragraph.
         deleteToward(e, {"p1", 1});
       },
       {u"Onwo"},
       0,
       2},
      {"deleting toward an edge takes the selection only",
       u"Two",
       {"p1", 2},
       {"p0", 1},
       [](Editor& e) {
         // The target lies past the selection, which runs backward from p1 offset 2 to p0 offset
         // 1. Were the target followed as well, the last "o" would go too and leave "O".
         deleteToward(e, {"p1", 3});
       },
       {u"Oo"},
       0,
       1},
      // With Shift, to the paragraph's edge, or across the break at it.
      {"ctrl+shift+backspace to the paragraph start",
       u"Two",
       {"p1", 2},
       {"p1", 2},
       [](Editor& e) { deleteToward(e, *paragraphEdge(e, false)); },
       {u"One", u"o"},
       1,
       0},
      {"ctrl+shift+backspace at the start joins",
       u"Two",
       {"p1", 0},
       {"p1", 0},
       [](Editor& e) { deleteToward(e, *paragraphEdge(e, false)); },
       {u"OneTwo"},
       0,
       3},
      {"ctrl+shift+delete to the paragraph end",
       u"Two",
       {"p0", 1},
       {"p0", 1},
       [](Editor& e) { deleteToward(e, *paragraphEdge(e, true)); },
       {u"O", u"Two"},
       0,
       1},
      {"ctrl+shift+delete at the end joins",
       u"Two",
       {"p0", 3},
       {"p0", 3},
       [](Editor& e) { deleteToward(e, *paragraphEdge(e, true)); },
       {u"OneTwo"},
       0,
       3},
      {"ctrl+shift+delete at the document end does nothing",
       u"Two",
       {"p1", 3},
       {"p1", 3},
       [](Editor& e) { deleteToward(e, *paragraphEdge(e, true)); },
       {u"One", u"Two"},
       1,
       3},
      // Insert's overwrite.
      {"overwriting replaces as many characters as typed",
       u"Two",
       {"p0", 1},
       {"p0", 1},
       [](Editor& e) { overwriteText(e, u"XY"); },
       {u"OXY", u"Two"},
       0,
       3},
      {"overwriting stops at the paragraph end",
       u"Two",
       {"p0", 2},
       {"p0", 2},
       [](Editor& e) { overwriteText(e, u"XYZ"); },
       {u"OnXYZ", u"Two"},
       0,
       5},
      {"overwriting takes a whole emoji",
       u"\U0001F600Two",
       {"p1", 0},
       {"p1", 0},
       [](Editor& e) { overwriteText(e, u"X"); },
       {u"One", u"XTwo"},
       1,
       1},
      {"overwriting a selection replaces it",
       u"Two",
       {"p0", 0},
       {"p0", 2},
       [](Editor& e) { overwriteText(e, u"X"); },
       {u"Xe", u"Two"},
       0,
       1},
      // Shift+Ctrl+A.
      {"giving the selection up keeps the caret at its moving end",
       u"Two",
       {"p0", 1},
       {"p1", 2},
       selectNone,
       {u"One", u"Two"},
       1,
       2},
  };
  for (const auto& c : cases) {
    // Adds the case's name to a failure's message, since the checks below sit on the same lines
    // for all rows.
    SCOPED_TRACE(c.name);
    Editor editor = makeEditor({u"One", c.second});
    select(editor, c.base, c.extent);
    c.key(editor);
    EXPECT_EQ(texts(editor), c.expected);
    // Stops the test before the dereferences below if there is no selection. An ASSERT returns
    // from the whole test function, so the later rows don't run either.
    ASSERT_TRUE(editor.selection().has_value());
    EXPECT_TRUE(editor.selection()->isCollapsed());
    // The id is looked up after the edit, which makes this hold for a paragraph the edit has just
    // created.
    EXPECT_EQ(editor.selection()->extent.nodeId, editor.document().nodeAt(c.caretParagraph).id);
    EXPECT_EQ(editor.selection()->extent.offset, c.caretOffset);
  }
}

TEST(KeyboardEdits, typedTextCarriesTheComposerStylesAndNewParagraphsGetUuids) {
  Editor editor = makeEditor({u"ab"});
  select(editor, {"p0", 1}, {"p0", 1});
  edits::toggleStyle(editor, styles::bold());  // at a caret: for the next text only
  edits::typeText(editor, u"B");
  // The text is now "aBb": index 1 is the typed letter, and index 2 is the old "b", which must not
  // pick up the style.
  EXPECT_TRUE(editor.document().nodeAt(0).text.hasAttributionAt(*styles::bold(), 1));
  EXPECT_FALSE(editor.document().nodeAt(0).text.hasAttributionAt(*styles::bold(), 2));
  edits::splitAtCaret(editor);
  // A UUID in its usual text form has 36 characters: 32 hex digits and 4 hyphens.
  EXPECT_EQ(editor.document().nodeAt(1).id.size(), 36u);
  // The split at offset 2 left "aB" in p0, so this selects the whole paragraph. With a range
  // selected, the toggle below styles the existing text, unlike the one at the caret above.
  select(editor, {"p0", 0}, {"p0", 2});
  EXPECT_EQ(edits::selectedText(editor), u"aB");
  edits::toggleStyle(editor, styles::italics());
  EXPECT_TRUE(editor.document().nodeAt(0).text.hasAttributionThroughout(*styles::italics(), 0, 1));
}

TEST(KeyboardEdits, selectAllAndCopySpanEveryParagraph) {
  Editor editor = makeEditor({u"One", u"", u"Three"});
  edits::selectAll(editor);
  // Paragraphs are joined by a single "\n", so the empty one in the middle shows up as two in a
  // row.
  EXPECT_EQ(edits::selectedText(editor), u"One\n\nThree");
  edits::deleteSelection(editor);
  // One empty paragraph remains, not an empty document.
  EXPECT_EQ(texts(editor), (std::vector<std::u16string>{u""}));
}

TEST(KeyboardEdits, paragraphMovesStopAtTheParagraphEdgeFirst) {
  struct Case {
    const char* name;
    DocumentPosition base, extent;
    // With extend false, the result is a caret. With it true, the base stays and the extent moves.
    bool forward, extend;
    // The whole selection, so a row also checks that the base stayed or followed.
    DocumentSelection expected;
  };
  // The texts are "One", "" and "Three", so the paragraph ends are at 3, 0 and 5. In the empty p1
  // the start and end are both offset 0, so a move down from there goes straight on to p2 offset
  // 5. In the last row the move starts at the extent, p0 offset 2, and reaches p0 offset 3;
  // starting at the base would have given p2 offset 5.
  const std::vector<Case> cases = {
      {"down from inside goes to the end", {"p0", 1}, {"p0", 1}, true, false, {{"p0", 3}, {"p0", 3}}},
      {"down from the end goes to the next end", {"p0", 3}, {"p0", 3}, true, false, {{"p1", 0}, {"p1", 0}}},
      {"down through an empty paragraph", {"p1", 0}, {"p1", 0}, true, false, {{"p2", 5}, {"p2", 5}}},
      {"down at the document end stays", {"p2", 5}, {"p2", 5}, true, false, {{"p2", 5}, {"p2", 5}}},
      {"up from inside goes to the start", {"p2", 2}, {"p2", 2}, false, false, {{"p2", 0}, {"p2", 0}}},
      {"up from the start goes to the previous start", {"p2", 0}, {"p2", 0}, false, false, {{"p1", 0}, {"p1", 0}}},
      {"up at the document start stays", {"p0", 0}, {"p0", 0}, false, false, {{"p0", 0}, {"p0", 0}}},
      {"extending keeps the base", {"p0", 1}, {"p0", 2}, true, true, {{"p0", 1}, {"p0", 3}}},
      {"extending up crosses paragraphs", {"p2", 4}, {"p2", 0}, false, true, {{"p2", 4}, {"p1", 0}}},
      {"moving collapses from the extent", {"p2", 4}, {"p0", 2}, true, false, {{"p0", 3}, {"p0", 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor = makeEditor({u"One", u"", u"Three"});
    select(editor, c.base, c.extent);
    edits::moveByParagraph(editor, c.forward, c.extend);
    EXPECT_EQ(editor.selection(), c.expected);
  }
}

}  // namespace
}  // namespace tavro::editor_kit::view
