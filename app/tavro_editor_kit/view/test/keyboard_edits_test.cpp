#include "keyboard_edits.hpp"

#include <gtest/gtest.h>

namespace tavro::editor_kit::view {
namespace {

Editor makeEditor(std::vector<std::u16string> texts) {
  std::vector<Node> nodes;
  for (std::size_t i = 0; i < texts.size(); ++i) nodes.push_back(Node::paragraph("p" + std::to_string(i), AttributedText(texts[i])));
  EditorOptions options;
  options.reactions = {std::make_shared<UpdateComposerStylesReaction>()};
  return Editor(Document::ofNodes(std::move(nodes)), options);
}

std::vector<std::u16string> texts(const Editor& editor) {
  std::vector<std::u16string> result;
  for (const auto& node : editor.document().nodes()) result.push_back(node->text.text());
  return result;
}

void select(Editor& editor, DocumentPosition base, DocumentPosition extent) {
  editor.execute(std::make_shared<ChangeSelectionRequest>(DocumentSelection{base, extent}, SelectionReason::userInteraction));
}

TEST(KeyboardEdits, eachKeyChangesTheTextAndPlacesTheCaret) {
  struct Case {
    const char* name;
    std::u16string second;
    DocumentPosition base, extent;
    std::function<void(Editor&)> key;
    std::vector<std::u16string> expected;
    int caretParagraph;
    int caretOffset;
  };
  using namespace edits;
  const std::vector<Case> cases = {
      {"typing replaces the selection", u"Two", {"p0", 1}, {"p1", 1}, [](Editor& e) { typeText(e, u"X"); }, {u"OXwo"}, 0, 2},
      {"enter splits", u"Two", {"p0", 2}, {"p0", 2}, splitAtCaret, {u"On", u"e", u"Two"}, 1, 0},
      {"backspace deletes a character", u"Two", {"p0", 2}, {"p0", 2}, deleteBackward, {u"Oe", u"Two"}, 0, 1},
      {"backspace at a paragraph start joins", u"Two", {"p1", 0}, {"p1", 0}, deleteBackward, {u"OneTwo"}, 0, 3},
      {"backspace at the document start does nothing", u"Two", {"p0", 0}, {"p0", 0}, deleteBackward, {u"One", u"Two"}, 0, 0},
      {"delete at a paragraph end joins", u"Two", {"p0", 3}, {"p0", 3}, deleteForward, {u"OneTwo"}, 0, 3},
      {"delete takes a whole emoji", u"\U0001F600Two", {"p1", 0}, {"p1", 0}, deleteForward, {u"One", u"Two"}, 1, 0},
      {"paste of three lines makes paragraphs", u"Two", {"p0", 1}, {"p0", 1},
       [](Editor& e) { pasteText(e, u"a\r\nb\nc"); }, {u"Oa", u"b", u"cne", u"Two"}, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Editor editor = makeEditor({u"One", c.second});
    select(editor, c.base, c.extent);
    c.key(editor);
    EXPECT_EQ(texts(editor), c.expected);
    ASSERT_TRUE(editor.selection().has_value());
    EXPECT_TRUE(editor.selection()->isCollapsed());
    EXPECT_EQ(editor.selection()->extent.nodeId, editor.document().nodeAt(c.caretParagraph).id);
    EXPECT_EQ(editor.selection()->extent.offset, c.caretOffset);
  }
}

TEST(KeyboardEdits, typedTextCarriesTheComposerStylesAndNewParagraphsGetUuids) {
  Editor editor = makeEditor({u"ab"});
  select(editor, {"p0", 1}, {"p0", 1});
  edits::toggleStyle(editor, styles::bold());  // at a caret: for the next text only
  edits::typeText(editor, u"B");
  EXPECT_TRUE(editor.document().nodeAt(0).text.hasAttributionAt(*styles::bold(), 1));
  EXPECT_FALSE(editor.document().nodeAt(0).text.hasAttributionAt(*styles::bold(), 2));
  edits::splitAtCaret(editor);
  EXPECT_EQ(editor.document().nodeAt(1).id.size(), 36u);
  select(editor, {"p0", 0}, {"p0", 2});
  EXPECT_EQ(edits::selectedText(editor), u"aB");
  edits::toggleStyle(editor, styles::italics());
  EXPECT_TRUE(editor.document().nodeAt(0).text.hasAttributionThroughout(*styles::italics(), 0, 1));
}

TEST(KeyboardEdits, selectAllAndCopySpanEveryParagraph) {
  Editor editor = makeEditor({u"One", u"", u"Three"});
  edits::selectAll(editor);
  EXPECT_EQ(edits::selectedText(editor), u"One\n\nThree");
  edits::deleteSelection(editor);
  EXPECT_EQ(texts(editor), (std::vector<std::u16string>{u""}));
}

}  // namespace
}  // namespace tavro::editor_kit::view
