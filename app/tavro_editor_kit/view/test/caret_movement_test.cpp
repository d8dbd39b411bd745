// Caret keys under a real X server: each movement, with and without Shift,
// must leave the editor's selection where a writer expects it. The text has
// a character outside the basic plane (two code units, one character) and a
// line break inside a paragraph (a new display line, not a new paragraph).
#include "view_test_support.hpp"

#include <ostream>

namespace tavro::editor_kit {

void PrintTo(const DocumentSelection& selection, std::ostream* out) {
  *out << "{" << selection.base.nodeId << ":" << selection.base.offset << " -> " << selection.extent.nodeId << ":"
       << selection.extent.offset << "}";
}

namespace view {
namespace {

using namespace testing;

struct Movement {
  const char* what;
  DocumentSelection from;
  const char* keys;  // as xdotool names them
  DocumentSelection to;
};

DocumentSelection caret(const char* id, int offset) { return DocumentSelection::collapsed({id, offset}); }
DocumentSelection span(const char* baseId, int base, const char* extentId, int extent) {
  return {{baseId, base}, {extentId, extent}};
}

// p0 "Alpha beta 😀 gamma" (19 units, the face at 11-12), p1 "Delta epsilon"
// (13), p2 "Zeta" line break "Eta" (8, the break at 4).
const Movement kMovements[] = {
    {"a character right", caret("p0", 10), "Right", caret("p0", 11)},
    {"a character right over two code units", caret("p0", 11), "Right", caret("p0", 13)},
    {"a character left over two code units", caret("p0", 13), "Left", caret("p0", 11)},
    {"Shift extends by a character", caret("p0", 11), "shift+Right", span("p0", 11, "p0", 13)},
    {"a character right from a paragraph end", caret("p0", 19), "Right", caret("p1", 0)},
    {"Shift extends back into the paragraph before", caret("p1", 0), "shift+Left", span("p1", 0, "p0", 19)},
    {"Shift extends a selection further", span("p0", 0, "p0", 5), "shift+Right", span("p0", 0, "p0", 6)},
    {"right collapses a selection to its end", span("p0", 0, "p0", 5), "Right", caret("p0", 5)},
    {"left collapses a selection to its start", span("p0", 0, "p0", 5), "Left", caret("p0", 0)},
    {"a word right", caret("p0", 0), "ctrl+Right", caret("p0", 5)},
    {"Shift extends by a word", caret("p0", 0), "ctrl+shift+Right", span("p0", 0, "p0", 5)},
    {"a word left", caret("p1", 8), "ctrl+Left", caret("p1", 6)},
    {"Shift extends by a word into the paragraph before", caret("p1", 0), "ctrl+shift+Left", span("p1", 0, "p0", 14)},
    {"a line down to the next paragraph", caret("p0", 0), "Down", caret("p1", 0)},
    {"a line down past a line break", caret("p2", 0), "Down", caret("p2", 5)},
    {"a line up past a line break", caret("p2", 5), "Up", caret("p2", 0)},
    {"Shift extends by a line", caret("p0", 0), "shift+Down", span("p0", 0, "p1", 0)},
    {"Shift extends up by a line", caret("p2", 5), "shift+Up", span("p2", 5, "p2", 0)},
    {"to the end of the line", caret("p1", 0), "End", caret("p1", 13)},
    {"to the end of a line that ends in a break", caret("p2", 1), "End", caret("p2", 4)},
    {"Shift extends to the end of the line", caret("p1", 3), "shift+End", span("p1", 3, "p1", 13)},
    {"to the start of the line after a break", caret("p2", 7), "Home", caret("p2", 5)},
    {"Shift extends to the start of the line", caret("p1", 5), "shift+Home", span("p1", 5, "p1", 0)},
    {"to the end of the paragraph", caret("p0", 3), "ctrl+Down", caret("p0", 19)},
    {"to the end of the next paragraph", caret("p0", 19), "ctrl+Down", caret("p1", 13)},
    {"to the end of a paragraph with a line break", caret("p2", 0), "ctrl+Down", caret("p2", 8)},
    {"to the start of the paragraph", caret("p1", 5), "ctrl+Up", caret("p1", 0)},
    {"Shift extends to the end of the paragraph", caret("p0", 3), "ctrl+shift+Down", span("p0", 3, "p0", 19)},
    {"Shift extends to the start of the paragraph before", caret("p1", 0), "ctrl+shift+Up", span("p1", 0, "p0", 0)},
    {"to the start of the document", caret("p2", 3), "ctrl+Home", caret("p0", 0)},
    {"Shift extends to the end of the document", caret("p0", 0), "ctrl+shift+End", span("p0", 0, "p2", 8)},
};

using CaretMovement = FocusedViewTest;

TEST_F(CaretMovement, eachKeyLeavesTheSelectionWhereAWriterExpectsIt) {
  open(paragraphs({u"Alpha beta \U0001F600 gamma", u"Delta epsilon", u"Zeta\nEta"}));
  for (const auto& movement : kMovements) {
    SCOPED_TRACE(movement.what);
    select(movement.from);
    ASSERT_EQ(editor->selection(), movement.from);
    ASSERT_EQ(run(std::string("xdotool key --delay 5 ") + movement.keys), 0);
    EXPECT_TRUE(runUntil([&] { return editor->selection() == movement.to; }))
        << "expected " << ::testing::PrintToString(movement.to) << ", got "
        << ::testing::PrintToString(editor->selection());
  }
  // Moving the caret changes no text.
  EXPECT_EQ(textsOf(*editor),
            (std::vector<std::u16string>{u"Alpha beta \U0001F600 gamma", u"Delta epsilon", u"Zeta\nEta"}));
}

}  // namespace
}  // namespace view
}  // namespace tavro::editor_kit
